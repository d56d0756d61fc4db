#pragma once
// Sound output: keeps every playing source's volume in step with its mixer group.
namespace eng {

class Resources;

class Audio {
public:
    // Follows the mixers that `resources` loaded.
    explicit Audio(Resources& resources);
    ~Audio();
    // Called once per frame, after lateUpdate.
    void update();

private:
    Resources& resources_;
};

} // namespace eng
