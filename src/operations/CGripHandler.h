#pragma once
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

    void AddNotifier(INotifier* notifier);
    void RemoveNotifier(INotifier* notifier);
};
