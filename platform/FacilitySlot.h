// The slot behind each facility accessor (Messages(), Files(), ...): it holds
// the facility in force, falling back to a built-in one, so that the program
// installs its real implementation at start-up and a test installs a double.
#pragma once

namespace platform {

template <class Facility>
class FacilitySlot {
public:
    constexpr explicit FacilitySlot(Facility& fallback) : m_fallback(&fallback), m_current(&fallback) {}

    Facility& Get() const { return *m_current; }

    // Installs `facility` (not owned; nullptr restores the fallback) and
    // returns the one it replaces, or nullptr when that was the fallback.
    Facility* Set(Facility* facility) {
        Facility* old = m_current;
        m_current = facility ? facility : m_fallback;
        return old == m_fallback ? nullptr : old;
    }

private:
    Facility* m_fallback;
    Facility* m_current;
};

}  // namespace platform
