#pragma once
// Sound output: keeps every playing source's volume in step with its mixer group.
namespace eng {

class Engine;

class Audio {
public:
    explicit Audio(Engine& engine);
    ~Audio();
    // Called once per frame, after lateUpdate.
    void update();

private:
    Engine& engine_;
};

} // namespace eng
