#pragma once

#include <memory>
#include <string>
#include <typeinfo>

namespace engine {

// Base of everything that lives in the scene. An object is owned by the scene
// (a GameObject by its parent or the world, a Component by its GameObject);
// everyone else holds a Ref, which reads as null once the object is destroyed.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    int GetInstanceID() const { return instanceId_; }
    virtual const std::string& name() const { return name_; }
    virtual void set_name(std::string name) { name_ = std::move(name); }

    // True once the scene has destroyed the object (not merely asked to).
    bool IsDestroyed() const { return destroyed_; }

    // Destruction is deferred to the end of the current frame.
    static void Destroy(Object* object);
    // Destroys at once; for tear-down paths that cannot wait for the frame end.
    static void DestroyImmediate(Object* object);

protected:
    Object();

private:
    friend class World;
    friend class GameObject;
    int instanceId_;
    std::string name_;
    bool destroyed_ = false;
    bool destroyPending_ = false;
};

// The readable name of a C++ type, for logs ("AppManager", "engine::World").
std::string DemangledName(const std::type_info& type);
template <typename T>
std::string TypeName() {
    return DemangledName(typeid(T));
}

// A weak reference to a scene object; reads as null after the object's
// destruction, never as a dangling pointer.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    Ref(T* object) {        // NOLINT(google-explicit-constructor)
        if (object != nullptr) ptr_ = std::static_pointer_cast<T>(object->shared_from_this());
    }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT(google-explicit-constructor)

    T* get() const {
        std::shared_ptr<T> locked = ptr_.lock();
        if (!locked || locked->IsDestroyed()) return nullptr;
        return locked.get();
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { ptr_.reset(); }

private:
    std::weak_ptr<T> ptr_;
};

}  // namespace engine
