// A platform plug-in that cannot be loaded: it needs a library the loader
// never finds (MissingLibrary.cpp), as a plug-in does whose libraries a
// partial install left out.
#include <QObject>

extern "C" int kit_missing_library_entry();

class KitUnloadablePlatform : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE
                          "unloadable.json")

public:
    // The use that makes the library needed.
    KitUnloadablePlatform() { setObjectName(QString::number(kit_missing_library_entry())); }
};

#include "UnloadablePlatform.moc"
