#pragma once

#include "platform/vb/Err.h"

#include <memory>
#include <utility>

namespace pixmoor::vb {

// An object variable: Nothing until an object is set, released by setting Nothing, and using it
// while it is Nothing raises error 91 (object variable not set) instead of crashing.
//     vb::Object<FileSystemObject> fso;            // Nothing
//     fso = std::make_shared<FileSystemObject>();  // Set fso = New ...
//     fso->FolderExists(path);                     // Err 91 while Nothing
//     fso.reset();                                 // Set fso = Nothing
template <typename T>
class Object {
public:
    Object() = default;
    Object(std::shared_ptr<T> object) : object_(std::move(object)) {}

    T* operator->() const { return &**this; }
    T& operator*() const {
        if (!object_)
            throw Err(vbErrObjectNotSet);
        return *object_;
    }

    bool isNothing() const { return !object_; }
    explicit operator bool() const { return static_cast<bool>(object_); }
    void reset() { object_.reset(); }
    const std::shared_ptr<T>& get() const { return object_; }

private:
    std::shared_ptr<T> object_;
};

}  // namespace pixmoor::vb
