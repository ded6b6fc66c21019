/*
 * Drives the detoured physics and state methods with random input and checks each step against
 * GlidePhysicsStep run on a PlainGame. Each step may first change the settings or the gate, then
 * feeds the same mode value, velocity and movement to both sides and compares what the two game
 * methods found. ModelInputs mirrors the settings and gate that the real hooks hold globally, so
 * both must change together. The first difference prints its inputs and ends the process with
 * status 1.
 */
#include "glide/GlideGate.h"
#include "glide/GlidePhysics.h"
#include "glide/PlainGame.h"
#include "hotpath/BenchGame.h"
#include "settings/PluginSettings.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

// A long run of the benchmark game through the real detoured hooks: random
// mode values (the band edges, infinities and not-a-numbers among them),
// random state codes through the state hook, random velocities, movements
// and settings. Every step is compared, bit for bit, with the glide model
// (GlidePhysicsStep) run over plain objects.
//
//   hook_soak [STEPS [SEED]]

namespace
{

// Every draw comes from one engine, so the seed fixes the whole run, and adding or moving a draw
// changes all the later ones.
class Random
{
  public:
    explicit Random(std::uint32_t seed) : engine(seed) {}

    std::uint32_t Bits() { return static_cast<std::uint32_t>(engine()); }
    // True for about one draw in n, which must not be zero: OneIn(8) holds for 0, 8, 16 and so on.
    bool OneIn(std::uint32_t n) { return Bits() % n == 0; }
    float Uniform(float low, float high)
    {
        return std::uniform_real_distribution<float>(low, high)(engine);
    }
    // An entry listed more than once is picked that much more often.
    template <class T, std::size_t N> const T& Pick(const T (&values)[N])
    {
        return values[Bits() % N];
    }

  private:
    std::mt19937 engine;
};

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

float Next(float value, float toward)
{
    return std::nextafter(value, toward);
}

// Mixes four sources with equal chance, because evenly spread numbers would almost never land
// exactly on an edge or on its neighbouring floats.
float RandomModeValue(Random& random)
{
    const float special[] = {nan,
                             -nan,
                             std::bit_cast<float>(0x7F800001u), // signalling
                             inf,
                             -inf,
                             0.0f,
                             -0.0f,
                             349.0f,
                             Next(349.0f, 0.0f),
                             Next(349.0f, 500.0f),
                             350.0f,
                             351.0f,
                             Next(351.0f, 0.0f),
                             Next(351.0f, 500.0f),
                             400.0f,
                             449.0f,
                             Next(449.0f, 0.0f),
                             Next(449.0f, 500.0f),
                             450.0f,
                             451.0f,
                             Next(451.0f, 0.0f),
                             Next(451.0f, 500.0f)};
    switch (random.Bits() % 4)
    {
    case 0:
        return random.Pick(special);
    case 1:
        return random.Uniform(340.0f, 460.0f);
    case 2:
        // Any bit pattern can come up here, subnormals, huge values and NaNs included.
        return std::bit_cast<float>(random.Bits());
    default:
        // Half the draws move up by 100, so the windows 345 to 355 and 445 to 455 are both
        // covered: 349.5 may become 449.5.
        return random.Uniform(345.0f, 355.0f) + (random.OneIn(2) ? 100.0f : 0.0f);
    }
}

float RandomComponent(Random& random)
{
    // 1e-45 becomes the smallest subnormal and 3e38 lies just below the largest float, about
    // 3.4e38, so scaling them can underflow to zero or overflow to infinity.
    const float special[] = {0.0f, -0.0f, nan, inf, -inf, -1e-45f, 1e-45f, -3e38f, 3e38f};
    switch (random.Bits() % 4)
    {
    case 0:
        return random.Pick(special);
    case 1:
        return std::bit_cast<float>(random.Bits());
    default:
        return random.Uniform(-50.0f, 50.0f);
    }
}

// Two draws in three have their sign forced to minus, so 7 and -7 both give -7 and 0 gives -0; the
// third keeps the sign it was drawn with.
float RandomVertical(Random& random)
{
    // Mostly descending, since that is where the glide acts.
    return random.OneIn(3) ? RandomComponent(random) : -std::abs(RandomComponent(random));
}

std::int32_t RandomStateCode(Random& random)
{
    // 2 fills three of the eleven places, since random bits alone would hardly ever give it. 258
    // equals 0x102, whose low byte is 2, so a comparison of that byte alone would show up as a
    // gate mismatch.
    const std::int32_t special[] = {2, 2, 2, 0, 1, 3, 258, -2, 0x7FFFFFFF, -0x7FFFFFFF - 1, 0x102};
    return random.OneIn(2) ? random.Pick(special) : static_cast<std::int32_t>(random.Bits());
}

GlideSettings RandomSettings(Random& random)
{
    const GlideSettings defaults;
    const float special[] = {defaults.Forward_Speed,
                             defaults.Falling_Speed,
                             defaults.LiftUp_Speed,
                             defaults.LiftDown_Speed,
                             0.0f,
                             -0.0f,
                             -2.0f,
                             1e-45f,
                             3e38f,
                             0.001f};
    // The half not taken from the list comes from RandomComponent, so NaNs and infinities reach
    // the settings too.
    auto pick = [&] { return random.OneIn(2) ? random.Pick(special) : RandomComponent(random); };
    // Braces evaluate from left to right, which keeps the order of the draws fixed.
    return GlideSettings{pick(), pick(), pick(), pick()};
}

// Bit for bit, except that any NaN matches any NaN: when both operands of a
// multiplication are NaN, which one's payload comes out depends on the order
// the compiler put them in, and no game can rely on a NaN's payload.
bool SameFloat(float a, float b)
{
    // Comparing bits tells 0 from -0, which == would accept as equal.
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) ||
           (std::isnan(a) && std::isnan(b));
}

bool SameVelocity(const Velocity& a, const Velocity& b)
{
    return SameFloat(a.x, b.x) && SameFloat(a.y, b.y) && SameFloat(a.z, b.z);
}

bool SameMovement(const Movement& a, const Movement& b)
{
    return SameFloat(a.x, b.x) && SameFloat(a.y, b.y);
}

// The model's inputs beside the step's own: the settings and the gate.
struct ModelInputs
{
    GlideSettings settings;
    // Must match the real gate at the start, because steps can run before the first state code is
    // passed.
    bool gateOpen = true;
};

// %a prints finite floats in hexadecimal without rounding, so a failing step can be rebuilt
// exactly. Checks made before the step's values are drawn pass zeros for them.
[[noreturn]] void Mismatch(unsigned long long step, const char* what, const ModelInputs& model,
                           float modeValue, Velocity velocity, Movement movement)
{
    std::fprintf(stderr,
                 "hook_soak: step %llu: %s\n  mode value %a, gate %d, velocity (%a, %a, %a), "
                 "movement (%a, %a)\n  settings %a %a %a %a\n",
                 step, what, modeValue, model.gateOpen ? 1 : 0, velocity.x, velocity.y, velocity.z,
                 movement.x, movement.y, model.settings.Forward_Speed, model.settings.Falling_Speed,
                 model.settings.LiftUp_Speed, model.settings.LiftDown_Speed);
    std::exit(1);
}

bool ParseCount(const char* text, unsigned long long& value)
{
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    // Rejects text with no digits and text with anything after them: "12x" stops at the x and
    // fails.
    return end != text && *end == '\0';
}

} // namespace

int main(int argc, char** argv)
{
    unsigned long long steps = 1'000'000;
    unsigned long long seed = 1;
    // The argc tests come first, so an argument that is absent is not parsed and its default
    // stays.
    if (argc > 3 || (argc > 1 && !ParseCount(argv[1], steps)) ||
        (argc > 2 && !ParseCount(argv[2], seed)))
    {
        std::fprintf(stderr, "usage: hook_soak [STEPS [SEED]] (whole numbers)\n");
        return 2;
    }
    if (!OwnModeValuePage() || !InstallBenchGameDetours())
    {
        return 1;
    }

    // Only the low 32 bits of the seed count: 4294967297 gives the same run as 1.
    Random random(static_cast<std::uint32_t>(seed));
    BenchGameObjects objects;
    ModelInputs inputs;
    unsigned long long adjusted = 0;
    unsigned long long closedSteps = 0;
    for (unsigned long long step = 0; step < steps; ++step)
    {
        // True at step 0 as well, so the first step already runs with random settings.
        if (step % 4096 == 0)
        {
            // The real hook reads the plug-in's settings, as start-up leaves them.
            inputs.settings = RandomSettings(random);
            glideSettings = inputs.settings;
        }
        if (random.OneIn(8))
        {
            const std::int32_t code = RandomStateCode(random);
            const std::uint32_t result = PassStateCode(code);
            inputs.gateOpen = StateCodeOpensGate(code);
            // The state method is expected to return its code plus one. The sum is unsigned so
            // that it wraps instead of overflowing: 0x7FFFFFFF gives 0x80000000 and -1 gives 0.
            if (lastStateCodeSeen != code || result != static_cast<std::uint32_t>(code) + 1u)
            {
                Mismatch(step, "the state method did not get the code or its result was lost",
                         inputs, 0.0f, {}, {});
            }
            if (glideEnabled.load() != inputs.gateOpen)
            {
                Mismatch(step, "the gate does not follow the state code", inputs, 0.0f, {}, {});
            }
        }
        // Counts every step run while the gate is closed, not only the one that closed it.
        closedSteps += inputs.gateOpen ? 0 : 1;

        const float modeValue = RandomModeValue(random);
        const Velocity velocity{RandomComponent(random), RandomComponent(random),
                                RandomVertical(random)};
        const Movement movement{RandomComponent(random), RandomComponent(random)};
        const std::uint32_t token = random.Bits();

        SetModeValue(modeValue);
        objects.SetVelocity(velocity);
        objects.SetMovement(movement);
        objects.SetToken(token);
        objects.ForgetSeen();
        const std::uint32_t result = detouredPhysicsMethod(objects.Mover(), objects.Step());

        PlainGame model;
        model.modeValue = modeValue;
        PlainGame::Objects modelObjects{velocity, movement};
        // One plain object holds both velocity and movement, so it serves as mover and as step
        // record.
        GlidePhysicsStep(model, inputs.settings, inputs.gateOpen, &modelObjects, &modelObjects);

        if (!SameVelocity(objects.SeenVelocity(), model.velocitySeen))
        {
            Mismatch(step, "the game's method found another velocity than the model's", inputs,
                     modeValue, velocity, movement);
        }
        if (!SameMovement(objects.SeenMovement(), model.movementSeen))
        {
            Mismatch(step, "the game's method found another movement than the model's", inputs,
                     modeValue, velocity, movement);
        }
        // The result must equal what the method noted in all 32 bits, but the token only in the
        // low 31: token 0x80000005 also matches a result of 5.
        if (result != objects.ReturnedResult() || (result & 0x7FFFFFFFu) != (token & 0x7FFFFFFFu))
        {
            Mismatch(step, "the hook did not return the game's result", inputs, modeValue, velocity,
                     movement);
        }
        // Counts steps where the model's method found a velocity other than the one set; a changed
        // movement alone does not count, nor does a NaN that stays NaN.
        adjusted += SameVelocity(model.velocitySeen, velocity) ? 0 : 1;
    }
    // Reached only when every step agreed, since Mismatch does not return.
    std::printf("hook_soak: %llu steps agree with the glide model (seed %llu): %llu adjusted, "
                "%llu with the gate closed\n",
                steps, seed, adjusted, closedSteps);
    return 0;
}
