#pragma once
// Pins the body on its object to another body at a point, about which it may turn freely (a
// seesaw on its pivot). The hinge point is the connected body's object's position when the
// joint is made, before its object's first frame; moving both objects together (the floating
// origin) keeps it. The joint goes when this component is disabled or destroyed, or with
// either body (Box2D removes a body's joints with it).
//
//   "connectedBody"  path of the object whose Rigidbody2D it hangs on (a Kinematic or Static
//                    body that moves with the level); required
#include "engine/core/Component.h"

namespace eng {

class Rigidbody2D;

class HingeJoint2D : public Component {
public:
    void describe(Fields& f) override;
    void start() override;
    // Whether the joint is in the world now.
    bool connected() const;

    Ref<Rigidbody2D> connectedBody;

protected:
    void onDisable() override;

private:
    // Box2D owns the joint; it is found again through the body's joint list, never kept, so a
    // body destroyed first leaves nothing dangling.
    void* findJoint() const;
};

} // namespace eng
