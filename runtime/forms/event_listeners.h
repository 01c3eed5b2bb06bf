// Listeners of events by name, as controls and forms keep them: each one added gets an id to remove
// it by, and a raised event calls its listeners in the order they were added.
#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include "runtime/forms/property_table.h"
#include "runtime/forms/property_value.h"

namespace rt {

template <typename Sender>
class EventListeners {
public:
    using Handler = std::function<void(Sender& sender, EventArgs& args)>;

    int Add(std::wstring_view event, Handler handler) {
        const int id = nextId_++;
        listeners_.push_back(Listener{id, std::wstring(event), std::move(handler)});
        return id;
    }

    void Remove(int id) {
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [&](const Listener& l) { return l.id == id; }),
                         listeners_.end());
    }

    // The listeners of `event` are taken first: one may add or remove listeners while it runs.
    void Notify(Sender& sender, std::wstring_view event, EventArgs& args) const {
        Notify(sender, event, args, [] { return true; });
    }
    // The same, each listener only while `goOn` answers true.
    template <typename GoOn>
    void Notify(Sender& sender, std::wstring_view event, EventArgs& args, GoOn goOn) const {
        std::vector<Handler> handlers;
        for (const Listener& l : listeners_)
            if (NamesEqual(l.event, event)) handlers.push_back(l.handler);
        for (Handler& h : handlers) {
            if (!goOn()) return;
            h(sender, args);
        }
    }

private:
    struct Listener {
        int id;
        std::wstring event;
        Handler handler;
    };
    std::vector<Listener> listeners_;
    int nextId_ = 1;
};

}  // namespace rt
