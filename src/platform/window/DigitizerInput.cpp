#include "platform/window/DigitizerInput.h"

#include "platform/window/InputRouter.h"

#include <QtGui/QTabletEvent>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace krt {
namespace {

struct Listeners
{
    std::uint64_t next = 1;
    std::map<std::uint64_t, DigitizerInput::Listener> byId;
};

// Never destroyed: connections held by objects of the process's life (the controller's digitizer) disconnect
// during exit, after function-local statics made later than them are gone.
Listeners& TheListeners()
{
    static Listeners* const listeners = new Listeners;
    return *listeners;
}

std::int32_t ButtonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 3;
    case Qt::BackButton:
        return 4;
    case Qt::ForwardButton:
        return 5;
    default:
        return 0;
    }
}

} // namespace

DigitizerInput::Connection::~Connection()
{
    Disconnect();
}

void DigitizerInput::Connection::Disconnect()
{
    if (m_id != 0)
        TheListeners().byId.erase(std::exchange(m_id, 0));
}

DigitizerInput::Connection DigitizerInput::Listen(Listener listener)
{
    InputRouter::Instance(); // tablet events reach the listeners through it
    Listeners& listeners = TheListeners();
    const std::uint64_t id = listeners.next++;
    listeners.byId.emplace(id, std::move(listener));
    return Connection(id);
}

void DigitizerInput::Inject(const DigitizerEvent& event)
{
    // A listener may connect or disconnect others while it runs: call a snapshot.
    std::vector<Listener> snapshot;
    for (const auto& [id, listener] : TheListeners().byId)
        snapshot.push_back(listener);
    for (const Listener& listener : snapshot)
        listener(event);
}

void DigitizerInput::FromTablet(const QTabletEvent& event)
{
    if (!HasListeners())
        return;
    DigitizerEvent digit;
    const QPointF position = event.globalPosition();
    digit.x = static_cast<std::int32_t>(std::lround(position.x() * 100.0));
    digit.y = static_cast<std::int32_t>(std::lround(position.y() * 100.0));
    digit.pressure = event.pressure();
    if (event.type() == QEvent::TabletMove) {
        digit.button = -1;
    } else {
        digit.button = ButtonNumber(event.button());
        digit.pressed = event.type() == QEvent::TabletPress;
    }
    Inject(digit);
}

bool DigitizerInput::HasListeners()
{
    return !TheListeners().byId.empty();
}

} // namespace krt
