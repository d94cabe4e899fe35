#pragma once

// How the whole-program window tests make the windows they go through: each factory builds one
// window and puts what it must outlive (the record set or object it edits) into Keep.

#include "ui/aFrm.h"

#include <QMetaType>

#include <functional>
#include <memory>
#include <vector>

using Keep = std::vector<std::shared_ptr<void>>;
using WindowFactory = std::function<TaFrm*(Keep&)>;
Q_DECLARE_METATYPE(WindowFactory)

template <class Window, class... Args>
WindowFactory Plain(Args... args) {
    return [=](Keep&) -> TaFrm* { return new Window(args...); };
}

// An editor opened on a new record of a set the test keeps alive.
template <class Window, class Set>
WindowFactory OnNewRecord() {
    return [](Keep& keep) -> TaFrm* {
        auto set = std::make_shared<Set>();
        keep.push_back(set);
        return new Window(*set, true, 1);
    };
}

// An editor of one object the test keeps alive.
template <class Window, class Object>
WindowFactory Edits() {
    return [](Keep& keep) -> TaFrm* {
        auto object = std::make_shared<Object>();
        keep.push_back(object);
        return new Window(*object);
    };
}
