// SPDX-License-Identifier: MIT
// The object model the program's classes build on: owned components and
// event types.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
};

// A component owns the components created with it as owner and destroys
// them, newest first, when it is destroyed; one destroyed earlier leaves
// its owner's list.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    void destroy_components();

private:
    void remove(TComponent* component);

    TComponent* m_owner;
    std::vector<std::unique_ptr<TComponent>> m_components;
};

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// A set of ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble.
using TShiftState = std::uint8_t;
inline constexpr TShiftState ssShift = 1 << 0;
inline constexpr TShiftState ssAlt = 1 << 1;
inline constexpr TShiftState ssCtrl = 1 << 2;
inline constexpr TShiftState ssLeft = 1 << 3;
inline constexpr TShiftState ssRight = 1 << 4;
inline constexpr TShiftState ssMiddle = 1 << 5;
inline constexpr TShiftState ssDouble = 1 << 6;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

// Binds a method of an object as an event handler, as the form's
// definition does.
template<class Object, class Result, class... Args>
std::function<Result(Args...)> bind_method(Object* object, Result (Object::*method)(Args...))
{
    return [object, method](Args... args) { return (object->*method)(args...); };
}
