// The headless backend: no window and no sound. Keys and pointer come from
// the input script, which the machine plays on its own clock.
#include "platform/backend/Backend.h"

namespace Backend {
namespace {

class Headless final : public Backend {
public:
    void Pump() override {}
    void Present() override {}
    void Tone(std::uint16_t) override {}
};

}  // namespace

std::unique_ptr<Backend> MakeHeadless() { return std::make_unique<Headless>(); }

}  // namespace Backend
