// A platform plug-in that loads: its meta data claims "kit-loadable". Only
// its loading is ever asked for; it makes no platform.
#include <QObject>

class KitLoadablePlatform : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE
                          "loadable.json")
};

#include "LoadablePlatform.moc"
