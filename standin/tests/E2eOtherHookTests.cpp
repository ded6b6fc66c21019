// The real plug-in beside another plug-in that hooks the same two methods by
// hand, in each of the forms other hooks reach it in, installed before the
// host starts Vantrel or after. Every call then runs the game's own method
// once, each hook once, and glides exactly as Vantrel alone does. Then the
// other plug-in removes its hooks by writing back the bytes it saved: the
// next calls must not crash. One scenario per process: ctest runs each one
// alone, since starting Vantrel patches the game for good.
#include "detour/decoder/X86Decoder.h"
#include "plugin/HookTargets.h"
#include "standin/GameImage.h"
#include "standin/tests/GameProbe.h"
#include "standin/tests/PluginSession.h"
#include "standin/tests/WorkedExample.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace
{
enum class PatchForm
{
    NearJump,        // E9 rel32
    IndirectJump,    // FF 25 [abs32], through a pointer of the other plug-in's
    PushReturn,      // 68 imm32 C3
    ShortToNearJump, // EB F9 at the entry, to an E9 rel32 in the five bytes before it
};

enum class Installed
{
    BeforeVantrel,
    AfterVantrel,
    // Made ready (bytes saved, trampoline built) before, written after, as
    // libraries that create a hook first and enable it later do: the
    // trampoline skips Vantrel, and the restore writes the game's own bytes
    // over Vantrel's jump.
    ReadyBeforeWrittenAfter,
};

struct OtherHookCase
{
    const char* name;
    PatchForm form;
    Installed when;
    // A second plug-in that hooks both methods after Vantrel, over the first.
    std::optional<PatchForm> later = std::nullopt;
};

const OtherHookCase otherHookCases[] = {
    {"near_jump_before", PatchForm::NearJump, Installed::BeforeVantrel},
    {"near_jump_after", PatchForm::NearJump, Installed::AfterVantrel},
    {"indirect_jump_before", PatchForm::IndirectJump, Installed::BeforeVantrel},
    {"indirect_jump_after", PatchForm::IndirectJump, Installed::AfterVantrel},
    {"push_return_before", PatchForm::PushReturn, Installed::BeforeVantrel},
    {"push_return_after", PatchForm::PushReturn, Installed::AfterVantrel},
    {"short_to_near_jump_before", PatchForm::ShortToNearJump, Installed::BeforeVantrel},
    {"short_to_near_jump_after", PatchForm::ShortToNearJump, Installed::AfterVantrel},
    {"near_jump_ready_before", PatchForm::NearJump, Installed::ReadyBeforeWrittenAfter},
    {"indirect_jump_ready_before", PatchForm::IndirectJump, Installed::ReadyBeforeWrittenAfter},
    {"push_return_ready_before", PatchForm::PushReturn, Installed::ReadyBeforeWrittenAfter},
    {"short_to_near_jump_ready_before", PatchForm::ShortToNearJump,
     Installed::ReadyBeforeWrittenAfter},
    // In pairs: a six-byte patch over the head Vantrel left after relocating
    // the first plug-in's jump.
    {"push_return_before_indirect_jump_after", PatchForm::PushReturn, Installed::BeforeVantrel,
     PatchForm::IndirectJump},
    {"near_jump_before_push_return_after", PatchForm::NearJump, Installed::BeforeVantrel,
     PatchForm::PushReturn},
    {"indirect_jump_before_short_to_near_jump_after", PatchForm::IndirectJump,
     Installed::BeforeVantrel, PatchForm::ShortToNearJump},
};

void WriteCode(std::uint32_t address, const std::vector<std::uint8_t>& bytes)
{
    void* code = GameImage::At(address);
    DWORD old = 0;
    if (!VirtualProtect(code, bytes.size(), PAGE_EXECUTE_READWRITE, &old))
    {
        throw std::runtime_error("cannot unprotect the game's code");
    }
    std::memcpy(code, bytes.data(), bytes.size());
    VirtualProtect(code, bytes.size(), old, &old);
    FlushInstructionCache(GetCurrentProcess(), code, bytes.size());
}

std::vector<std::uint8_t> ReadCode(std::uint32_t address, std::size_t length)
{
    const auto* code = reinterpret_cast<const std::uint8_t*>(GameImage::At(address));
    return {code, code + length};
}

void PutWord(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

std::vector<std::uint8_t> NearJump(std::uint32_t from, std::uint32_t to)
{
    std::vector<std::uint8_t> bytes{0xE9};
    PutWord(bytes, to - (from + 5));
    return bytes;
}

// The other plug-in's hook on one method, written by hand as such plug-ins
// are: a stub that counts the call and jumps on through a pointer to its
// trampoline, which runs the whole instructions its patch displaced and
// jumps back behind them. An instruction that is itself a jump (another
// hook's, say Vantrel's) is moved as a jump to the same place, and ends the
// trampoline.
struct OtherHook
{
    std::uint32_t target = 0;
    std::uint32_t calls = 0;
    std::uint32_t trampolineAddress = 0;
    std::uint32_t stubAddress = 0;
    std::uint8_t code[64] = {}; // stub and trampoline, made executable
    // What the patch overwrote, to write back on removal.
    std::uint32_t savedAt = 0;
    std::vector<std::uint8_t> saved;

    // Saves the bytes the patch will overwrite and builds the trampoline from
    // the code as it is now.
    void Prepare(PatchForm form)
    {
        const std::uint32_t base = AddressOf(code);
        stubAddress = base;
        trampolineAddress = base + 16;

        // The trampoline: whole instructions covering at least five bytes.
        std::vector<std::uint8_t> trampoline;
        std::uint32_t covered = 0;
        bool jumpedAway = false;
        while (covered < 5 && !jumpedAway)
        {
            const auto* at = reinterpret_cast<const std::uint8_t*>(GameImage::At(target + covered));
            const std::size_t length = X86InstructionLength(at);
            if (length == 0)
            {
                throw std::runtime_error("the other plug-in cannot read the method's start");
            }
            if (at[0] == 0xE9)
            {
                std::int32_t relative = 0;
                std::memcpy(&relative, at + 1, sizeof relative);
                const std::uint32_t destination = target + covered + 5 + relative;
                const auto here = trampolineAddress + static_cast<std::uint32_t>(trampoline.size());
                const std::vector<std::uint8_t> jump = NearJump(here, destination);
                trampoline.insert(trampoline.end(), jump.begin(), jump.end());
                jumpedAway = true;
            }
            else
            {
                trampoline.insert(trampoline.end(), at, at + length);
            }
            covered += static_cast<std::uint32_t>(length);
        }
        if (!jumpedAway)
        {
            const auto here = trampolineAddress + static_cast<std::uint32_t>(trampoline.size());
            const std::vector<std::uint8_t> back = NearJump(here, target + covered);
            trampoline.insert(trampoline.end(), back.begin(), back.end());
        }

        // The stub: inc dword [calls] / jmp [pointer to the trampoline].
        std::vector<std::uint8_t> stub{0xFF, 0x05};
        PutWord(stub, AddressOf(&calls));
        stub.insert(stub.end(), {0xFF, 0x25});
        PutWord(stub, AddressOf(&trampolinePointer));
        trampolinePointer = trampolineAddress;
        stubPointer = stubAddress;
        std::memcpy(code, stub.data(), stub.size());
        std::memcpy(code + 16, trampoline.data(), trampoline.size());
        DWORD old = 0;
        if (!VirtualProtect(code, sizeof code, PAGE_EXECUTE_READWRITE, &old))
        {
            throw std::runtime_error("cannot make the other plug-in's code executable");
        }

        savedAt = target;
        switch (form)
        {
        case PatchForm::NearJump:
            patch = NearJump(target, stubAddress);
            break;
        case PatchForm::IndirectJump:
            patch = {0xFF, 0x25};
            PutWord(patch, AddressOf(&stubPointer));
            break;
        case PatchForm::PushReturn:
            patch = {0x68};
            PutWord(patch, stubAddress);
            patch.push_back(0xC3);
            break;
        case PatchForm::ShortToNearJump:
            // The five bytes before the entry are padding; the rest of the
            // displaced instructions become nops, so that a later hook finds
            // whole instructions there.
            if (ReadCode(target - 5, 5) != std::vector<std::uint8_t>(5, 0))
            {
                throw std::runtime_error("no free padding before the method");
            }
            savedAt = target - 5;
            patch = NearJump(target - 5, stubAddress);
            patch.insert(patch.end(), {0xEB, 0xF9});
            patch.resize(5 + covered, 0x90);
            break;
        }
        saved = ReadCode(savedAt, patch.size());
    }

    void Enable() { WriteCode(savedAt, patch); }

    void Remove() { WriteCode(savedAt, saved); }

  private:
    std::vector<std::uint8_t> patch;
    std::uint32_t trampolinePointer = 0;
    std::uint32_t stubPointer = 0;
};

// One other plug-in: its hooks on both methods.
struct OtherPlugInHooks
{
    OtherHook physics;
    OtherHook state;
    bool active = false;

    void Prepare(PatchForm form)
    {
        physics.target = HookTargets::physicsMethodAddress;
        state.target = HookTargets::stateMethodAddress;
        physics.Prepare(form);
        state.Prepare(form);
    }
    void Enable()
    {
        physics.Enable();
        state.Enable();
        active = true;
    }
    void Remove()
    {
        physics.Remove();
        state.Remove();
        active = false;
    }
};

OtherPlugInHooks first;
OtherPlugInHooks second;

// How often each active hook on a method ran since before.
struct HookCalls
{
    std::uint32_t first;
    std::uint32_t second;
};

HookCalls Count(OtherHook OtherPlugInHooks::*method)
{
    return {(first.*method).calls, (second.*method).calls};
}

void ExpectEachActiveHookRan(OtherHook OtherPlugInHooks::*method, HookCalls before,
                             std::uint32_t times)
{
    EXPECT_EQ((first.*method).calls - before.first, first.active ? times : 0u) << "first hook";
    EXPECT_EQ((second.*method).calls - before.second, second.active ? times : 0u) << "second hook";
}

// One state code through the whole chain, called as the game calls, with
// the stack below 16-byte alignment: every active hook once, the game's own
// method once, the call as the game made it.
void SendStateCodeThroughChain(std::int32_t code)
{
    SCOPED_TRACE("state code " + std::to_string(code));
    GameStateOwner owner{-1};
    GameStateRecord record{};
    record.stateCode = code;
    MethodCallSetup setup =
        RegisterCall(HookTargets::stateMethodAddress, AddressOf(&owner), AddressOf(&record), 4);
    const HookCalls hooksBefore = Count(&OtherPlugInHooks::state);
    const std::uint32_t gameBefore = gameMethodLog.stateCalls;
    const std::uint32_t returned = CallMethodWithRegisters(setup);
    ExpectEachActiveHookRan(&OtherPlugInHooks::state, hooksBefore, 1);
    ASSERT_EQ(gameMethodLog.stateCalls - gameBefore, 1u);
    ExpectStateCallHonoured(setup, returned, record);
}

// One physics step through the whole chain; verticalSeen is what the game's
// own method must see, or none when the step passes untouched.
void StepThroughChain(float modeValue, std::optional<float> verticalSeen)
{
    SCOPED_TRACE("mode value " + std::to_string(modeValue));
    const HookCalls hooksBefore = Count(&OtherPlugInHooks::physics);
    const PhysicsOutcome outcome = CallPhysicsOnce(modeValue, exampleVelocity, exampleMovement);
    ExpectEachActiveHookRan(&OtherPlugInHooks::physics, hooksBefore, 1);
    EXPECT_EQ(outcome.ownRuns, 1u);
    EXPECT_EQ(outcome.returned, outcome.ownResult);
    if (verticalSeen)
    {
        EXPECT_EQ(outcome.velocitySeen, (GameVector3{0.0f, 0.0f, *verticalSeen}));
        EXPECT_EQ(outcome.movementSeen, glidedMovement);
    }
    else
    {
        EXPECT_EQ(outcome.velocitySeen, exampleVelocity);
        EXPECT_EQ(outcome.movementSeen, exampleMovement);
    }
}

class OtherPlugIn : public ::testing::TestWithParam<OtherHookCase>
{
};

TEST_P(OtherPlugIn, ChainsWithVantrelAndRemovesItsHooksWithoutACrash)
{
    static bool ran = false;
    ASSERT_FALSE(ran) << "one scenario per process: pick it with --gtest_filter, as ctest does";
    ran = true;

    const OtherHookCase& c = GetParam();
    std::string installProblem;
    const auto attempt = [&](auto step)
    {
        try
        {
            if (installProblem.empty())
            {
                step();
            }
        }
        catch (const std::exception& error)
        {
            installProblem = error.what();
        }
    };
    const auto beforeVantrel = [&]
    {
        attempt([&] { first.Prepare(c.form); });
        if (c.when == Installed::BeforeVantrel)
        {
            attempt([&] { first.Enable(); });
        }
    };
    const PluginSession session = StartPluginSession(
        GameBuild::Standard, nullptr, gameHostDll,
        c.when == Installed::AfterVantrel ? nullptr : std::function<void()>(beforeVantrel));
    ASSERT_EQ(session.problem, "");
    ASSERT_EQ(session.plugin->verdict, PluginVerdict::Kept) << session.report->log;
    if (c.when == Installed::AfterVantrel)
    {
        attempt([&] { first.Prepare(c.form); });
    }
    if (c.when != Installed::BeforeVantrel)
    {
        attempt([&] { first.Enable(); });
    }
    if (c.later)
    {
        attempt([&] { second.Prepare(*c.later); });
        attempt([&] { second.Enable(); });
    }
    ASSERT_EQ(installProblem, "");

    // Each hook in the chain runs once per call, and the worked examples come
    // out bit for bit. A hook made ready before Vantrel ran jumps past it.
    const bool vantrelInChain = c.when != Installed::ReadyBeforeWrittenAfter;
    const auto glide = [](bool glides, float vertical)
    { return glides ? std::optional<float>(vertical) : std::nullopt; };
    SendStateCodeThroughChain(1);
    StepThroughChain(glideSampleMode, glide(vantrelInChain, plainDescent));
    StepThroughChain(liftUpSampleMode, glide(vantrelInChain, liftedUp));
    StepThroughChain(liftDownSampleMode, glide(vantrelInChain, liftedDown));
    SendStateCodeThroughChain(2);
    StepThroughChain(glideSampleMode, std::nullopt);
    SendStateCodeThroughChain(1);

    // The other plug-ins write back what they saved, the last one first.
    // Saved before Vantrel ran, that gives the game its own method back
    // (Vantrel's hook is lost, as under any such restore, but no torn
    // instruction is left); saved after, it gives Vantrel its jump back.
    if (c.later)
    {
        second.Remove();
        StepThroughChain(glideSampleMode, glide(vantrelInChain, plainDescent));
    }
    first.Remove();
    const bool vantrelStays = c.when == Installed::AfterVantrel;
    SendStateCodeThroughChain(2);
    StepThroughChain(glideSampleMode, std::nullopt);
    SendStateCodeThroughChain(1);
    StepThroughChain(glideSampleMode, glide(vantrelStays, plainDescent));
    StepThroughChain(liftUpSampleMode, glide(vantrelStays, liftedUp));
}

INSTANTIATE_TEST_SUITE_P(Scenarios, OtherPlugIn, ::testing::ValuesIn(otherHookCases),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
