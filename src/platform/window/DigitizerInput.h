#pragma once

#include <cstdint>
#include <functional>
#include <utility>

class QTabletEvent;

namespace krt {

// One event of the digitizer: the pen's position in tablet units (hundredths of a screen device pixel, from the
// tablet's own sub-pixel position) and, for a button, its number (1 the tip, 2 and 3 the barrel buttons, 4 and 5
// the further ones); a move carries button -1. A release is reported as the button with pressed false.
struct DigitizerEvent
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t button = -1;
    bool pressed = false;
    double pressure = 0.0;
};

// The small digitizer input the digitizer layer stands on: Qt's tablet events, or events a test injects, handed
// to whoever listens. A listener is kept while its Connection lives.
class DigitizerInput
{
public:
    using Listener = std::function<void(const DigitizerEvent&)>;

    class Connection
    {
    public:
        Connection() = default;
        Connection(Connection&& other) noexcept : m_id(std::exchange(other.m_id, 0)) {}
        Connection& operator=(Connection&& other) noexcept
        {
            if (this != &other) {
                Disconnect();
                m_id = std::exchange(other.m_id, 0);
            }
            return *this;
        }
        ~Connection();
        void Disconnect();
        bool IsConnected() const noexcept { return m_id != 0; }

    private:
        friend class DigitizerInput;
        explicit Connection(std::uint64_t id) : m_id(id) {}
        std::uint64_t m_id = 0;
    };

    [[nodiscard]] static Connection Listen(Listener listener);
    static void Inject(const DigitizerEvent& event);
    // The window layer's part: a tablet event as Qt delivered it.
    static void FromTablet(const QTabletEvent& event);
    static bool HasListeners();
};

} // namespace krt
