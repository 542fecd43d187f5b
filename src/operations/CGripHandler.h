#pragma once
#include "platform/kit/TListenerList.h"

#include <cstdint>

namespace qor {
class CData;
}

// The grips of the selected entities of a document, with the hot grip; owned by the controller, listened to
// by the views.
class CGripHandler
{
public:
    class INotifier
    {
    public:
        virtual ~INotifier() = default;
        virtual void OnAddGrips(std::uint32_t first) = 0;
        virtual void OnRemovedEntGrips(std::uint32_t index) = 0;
        virtual void OnRemoveAllGrips() = 0;
        virtual void OnSelectGrip(std::uint32_t index) = 0;
        virtual void OnUnselectGrip() = 0;
    };

    explicit CGripHandler(qor::CData* data);
    CGripHandler(const CGripHandler&) = delete;
    CGripHandler& operator=(const CGripHandler&) = delete;
    ~CGripHandler();

    void AddNotifier(INotifier* notifier) { m_notifiers.Add(notifier); }
    void RemoveNotifier(INotifier* notifier) { m_notifiers.Remove(notifier); }
    bool IsEnabled() const noexcept { return m_enabled; }
    void Enable(bool on) noexcept { m_enabled = on; }
    int GetHotGrip() const noexcept { return m_hotGrip; }

private:
    qor::CData* m_data;
    krt::TListenerList<INotifier> m_notifiers;
    int m_hotGrip = -1;
    bool m_enabled = true;
};
