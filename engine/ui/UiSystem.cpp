#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"

namespace eng {

namespace {

// How much of its colour a pressed button's image keeps: dark enough to read as held down,
// light enough that the picture stays recognisable.
constexpr float kPressedShade = 0.7f;
// A button that cannot act now, and the pictures on it, are drawn in grey at this share of
// their brightness: plainly out of use beside the coloured ones, the picture still readable.
constexpr float kDisabledShade = 0.55f;

// On a button that is there but cannot be pressed now (not interactable), or inside one.
bool onDisabledButton(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (const Button* b = o->getComponent<Button>(); b && b->enabled() && !b->interactable()) return true;
        if (o->getComponent<Canvas>()) break;
    }
    return false;
}

// A script may click the same missing button every frame: each kind of miss is said once,
// with a count at the end.
void sayMissedClick(Log& log, const std::string& name, const char* why) {
    log.warnOnce(std::string("click: ") + why, "click \"" + excerpt(name) + "\": " + why);
}

using Visitor = std::function<void(GameObject&, const UiFrame&)>;

bool underAnotherCanvas(const GameObject& object) {
    for (const GameObject* p = object.parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return true;
    return false;
}

// The canvases to draw, in drawing order: sortOrder, then scene order.
std::vector<GameObject*> canvasesInOrder(const World& world) {
    std::vector<std::pair<int, GameObject*>> found;
    for (GameObject* o : world.allObjects()) {
        if (!o->activeInHierarchy()) continue;
        const Canvas* canvas = o->getComponent<Canvas>();
        if (!canvas || !canvas->enabled() || underAnotherCanvas(*o)) continue;
        found.emplace_back(canvas->sortOrder(), o);
    }
    std::stable_sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<GameObject*> out;
    for (auto& [order, o] : found) out.push_back(o);
    return out;
}

void walk(GameObject& object, const UiFrame& frame, const Visitor& visit) {
    visit(object, frame);
    for (GameObject* child : object.children())
        if (child->activeInHierarchy()) walk(*child, childFrame(frame, *child), visit);
}

// Every active object of every canvas, in drawing order.
void visitUi(const World& world, const Visitor& visit) {
    for (GameObject* canvas : canvasesInOrder(world)) walk(*canvas, canvasFrame(), visit);
}

bool visibleImage(const Image* image) { return image && image->enabled() && image->color().a > 0; }

struct Hit {
    Button* button = nullptr;         // under the point, topmost; may be unclickable
    std::vector<Button*> all;  // every button on screen
};

// The object under `point` is the last drawn whose rect holds it, among those with a visible
// image (a panel blocks what lies behind it) or a button (an invisible hit area). The press
// goes to the nearest button at or above that object, so an icon inside a button still
// presses the button. Labels do not take presses.
Hit hitTest(const World& world, Vec2 point) {
    Hit hit;
    GameObject* top = nullptr;
    visitUi(world, [&](GameObject& o, const UiFrame& frame) {
        Button* b = o.getComponent<Button>();
        if (b) hit.all.push_back(b);
        bool target = (b && b->enabled()) || visibleImage(o.getComponent<Image>());
        if (target && frame.screen().contains(point)) top = &o;
    });
    for (GameObject* o = top; o && !hit.button; o = o->parent()) {
        hit.button = o->getComponent<Button>();
        if (o->getComponent<Canvas>()) break;
    }
    return hit;
}

void drawImage(const Image& image, const GameObject& object, const UiFrame& frame, DrawList& list) {
    Color c = image.color();
    if (const Button* b = object.getComponent<Button>(); b && b->pressed()) {
        c.r *= kPressedShade;
        c.g *= kPressedShade;
        c.b *= kPressedShade;
    } else if (onDisabledButton(object)) {
        float grey = (0.3f * c.r + 0.59f * c.g + 0.11f * c.b) * kDisabledShade;
        c.r = c.g = c.b = grey;
    }
    ScreenRect r = frame.screen();
    if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
    DrawItem item;
    item.kind = image.sprite() ? DrawItem::Kind::Sprite : DrawItem::Kind::Rect;
    item.sprite = image.sprite();
    item.center = r.center();
    item.size = {r.width, r.height};
    item.flipX = frame.flipX();
    item.flipY = frame.flipY();
    item.color = c;
    list.items.push_back(std::move(item));
}

void drawText(const Text& text, const UiFrame& frame, DrawList& list) {
    if (text.text().empty() || text.color().a <= 0) return;
    ScreenRect r = frame.screen();
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    // An animated scale grows the letters with the rect.
    FittedText fitted = fitText(text.text(), text.fontSize() * std::abs(frame.scale.y), r.width, r.height, text.wrap());
    item.text = std::move(fitted.text);
    item.fontSize = fitted.fontSize;
    item.maxWidth = r.width;
    item.align = text.align();
    item.color = text.color();
    float x = r.x;
    if (text.align() == TextAlign::Center) x = r.x + r.width / 2;
    if (text.align() == TextAlign::Right) x = r.x + r.width;
    item.center = {x, r.y + r.height / 2};
    list.items.push_back(std::move(item));
}

} // namespace

UiSystem::UiSystem(World& world) : world_(world) {}
UiSystem::~UiSystem() = default;

void UiSystem::handle(const InputSample& input) {
    // The back key first: a press that opens a screen in this frame then lands on that screen,
    // as the same wish twice (Escape and a click on pause open one pause menu, not one that
    // closes again at once).
    if (input.backPresses > 0) pressBack();
    for (const PointerEvent& e : input.pointer) pointer(e);
    for (const std::string& name : input.clicks) scriptedClick(name);
}

Button* UiSystem::buttonAt(Vec2 point) const { return hitTest(world_, point).button; }

Button* UiSystem::pointer(const PointerEvent& e) {
    // The layout is found again for every event: a click may open or close a screen.
    Hit hit = hitTest(world_, e.position);
    bool release = e.kind == PointerEvent::Kind::Up;
    Button* clicked = release && hit.button && hit.button->pressed() ? hit.button : nullptr;
    for (Button* b : hit.all) b->pressed_ = false;
    if (!release && hit.button) {
        // Aimed at a button, even one that cannot act now: not a touch of the world.
        world_.input().takePress();
        if (hit.button->clickable()) hit.button->pressed_ = true;
    }
    if (clicked) clicked->click();
    return clicked;
}

void UiSystem::scriptedClick(const std::string& name) {
    auto miss = [&](const char* why) { sayMissedClick(world_.log(), name, why); };
    GameObject* object = world_.find(name);
    if (!object) return miss("no active object has that name");
    Vec2 at = screenRect(*object).center();
    world_.input().addTap();
    pointer({PointerEvent::Kind::Down, at});
    Button* clicked = pointer({PointerEvent::Kind::Up, at});
    Button* own = object->getComponent<Button>();
    if (clicked && (!own || clicked == own)) return;
    if (!own && !clicked) miss("the object has no Button");
    else if (own && !own->clickable()) miss("the button is not interactable");
    else miss("something drawn over it took the press");
}

bool UiSystem::pressBack() {
    // The screen on top is the last drawn canvas that holds a button, whether or not it can
    // act now; only its own cancel button answers, so the key never reaches a screen beneath
    // an overlay, and a screen on top without one (a main menu) takes the key and does nothing.
    Button* cancel = nullptr;
    for (GameObject* canvas : canvasesInOrder(world_)) {
        if (canvas->destroyPending()) continue;
        bool screen = false;
        Button* own = nullptr;
        walk(*canvas, canvasFrame(), [&](GameObject& o, const UiFrame&) {
            Button* b = o.getComponent<Button>();
            if (!b || !b->enabled()) return;
            screen = true;
            if (b->cancel() && b->clickable()) own = b;
        });
        if (screen) cancel = own;
    }
    if (cancel) cancel->click();
    return cancel != nullptr;
}

bool UiSystem::click(const std::string& name) {
    auto miss = [&](const char* why) {
        sayMissedClick(world_.log(), name, why);
        return false;
    };
    GameObject* object = world_.find(name);
    if (!object) return miss("no active object has that name");
    Button* button = object->getComponent<Button>();
    if (!button) return miss("the object has no Button");
    if (!button->clickable()) return miss("the button is not interactable");
    button->click();
    return true;
}

void UiSystem::draw(DrawList& list) {
    visitUi(world_, [&](GameObject& o, const UiFrame& frame) {
        for (auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* image = dynamic_cast<const Image*>(c.get())) drawImage(*image, o, frame, list);
            else if (auto* text = dynamic_cast<const Text*>(c.get())) drawText(*text, frame, list);
        }
    });
}

} // namespace eng
