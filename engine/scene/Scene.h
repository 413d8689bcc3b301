#pragma once
// The root of a drawn tree. Its content size is the window's; the director
// runs one scene at a time.
#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

} // namespace engine
