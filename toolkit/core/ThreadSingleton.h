// One object of T per UI thread, counted: the first Create makes it, the last
// Release deletes it. T declares this class its friend.
#pragma once

namespace sorrel::toolkit {

template <class T>
class ThreadSingleton {
public:
    // Both return whether the object exists afterwards.
    static bool create()
    {
        Slot& slot = current();
        if (slot.instance == nullptr)
            slot.instance = new T;
        ++slot.users;
        return true;
    }
    static bool release()
    {
        Slot& slot = current();
        if (slot.users > 0 && --slot.users == 0) {
            delete slot.instance;
            slot.instance = nullptr;
        }
        return slot.instance != nullptr;
    }
    // Null when it does not exist.
    static T* get() { return current().instance; }

private:
    struct Slot {
        T* instance = nullptr;
        int users = 0;
    };
    static Slot& current()
    {
        thread_local Slot slot;
        return slot;
    }
};

} // namespace sorrel::toolkit
