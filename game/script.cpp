#include "game/script.h"

namespace {

// Scripts cannot be read yet: every start fails.
class cNoScript final : public cScript {
public:
    bool Start(const char*) override { return false; }
};

}  // namespace

cScript& cScript::Main()
{
    static cNoScript instance;
    return instance;
}
