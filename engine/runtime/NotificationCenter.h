// NotificationCenter: named broadcasts inside the game ("the application came
// back to the foreground"). Observers register a call-back under a name;
// posting the name calls every call-back registered for it, in order of
// registration, with the posted object.
//
// Contracts:
// - One registration per (observer, name); a second one is ignored.
// - Removing observers during a post is safe: a removed observer is not
//   called any more, also within that post. Observers added during a post
//   are first called by the next post.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Ref;

class NotificationCenter {
  public:
    using Callback = std::function<void(Ref*)>;

    static NotificationCenter* getInstance();

    void addObserver(void* observer, const std::string& name, Callback fn);
    void removeObserver(void* observer, const std::string& name);
    void removeAllObservers(void* observer);  // every name of the observer
    void removeEverything();                  // every observer (tests)
    bool hasObserver(const void* observer, const std::string& name) const;
    std::size_t observerCount(const std::string& name) const;

    // Returns the number of call-backs run.
    std::size_t postNotification(const std::string& name, Ref* object = nullptr);

  private:
    struct Observer {
        void* observer;
        std::string name;
        Callback fn;
        bool removed = false;
    };
    void compact();

    std::vector<Observer> observers_;
    std::vector<Observer> pendingAdds_;
    int posting_ = 0;
};

}  // namespace engine
