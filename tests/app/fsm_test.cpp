/*
 * Checks a stack-based state machine by the exact order of the calls its states receive.
 * RecordingState logs each call, Machine drives an Fsm from short text steps, and a table of cases
 * compares the log and the stack afterwards. A state is also a machine, so states can hold states
 * of their own; separate tests cover that, lookup by name and destruction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/fsm.h"
#include "app/state.h"

namespace {

using Log = std::vector<std::string>;

// Writes every call it receives to a shared log, and passes updates on to its own machine.
class RecordingState : public State {
public:
    RecordingState(Fsm* parent, const std::string& name, Log& log, bool allowsPush = true)
        : State(parent, name), log_(log), allowsPush_(allowsPush)
    {
    }
    // The log must outlive the state, since deletion writes to it too.
    ~RecordingState() override { log_.push_back(getName() + ".deleted"); }

    void enter() override { log_.push_back(getName() + ".enter"); }
    void update(float dt) override
    {
        // Logged before passing on, so an outer state's update stands before its inner state's in
        // the log.
        log_.push_back(getName() + ".update");
        Fsm::update(dt);
    }
    void exit() override { log_.push_back(getName() + ".exit"); }
    // The answer decides whether a push over this state goes ahead.
    bool pause() override
    {
        log_.push_back(getName() + ".pause");
        return allowsPush_;
    }
    void resume() override { log_.push_back(getName() + ".resume"); }

private:
    Log& log_;
    bool allowsPush_;
};

// A machine with A and B (which allow pushes over them) and R (which refuses them).
struct Machine {
    // Declared before the machine and so destroyed after it: the states write their ".deleted"
    // lines while the machine is being destroyed.
    Log log;
    std::unique_ptr<Fsm> fsm = std::make_unique<Fsm>();

    Machine()
    {
        // The pointers can be dropped, because constructing a state with a parent registers it
        // there and the machine deletes its states.
        new RecordingState(fsm.get(), "A", log);
        new RecordingState(fsm.get(), "B", log);
        new RecordingState(fsm.get(), "R", log, false);
    }

    // Steps: "change X", "push X" (its answer is logged), "pop", "update".
    void run(const std::vector<std::string>& steps)
    {
        for (const std::string& step : steps) {
            std::istringstream words(step);
            std::string verb, name;
            words >> verb >> name;
            if (verb == "change")
                fsm->changeState(name);
            else if (verb == "push")
                log.push_back("push " + name + (fsm->pushState(name) ? " = true" : " = false"));
            else if (verb == "pop")
                fsm->popState();
            else if (verb == "update")
                fsm->update(0.016f);
        }
    }

    // Names joined from the bottom of the stack to the top, so B pushed over A reads "AB".
    std::string stack() const
    {
        std::string names;
        for (State* state : fsm->activeStates())
            names += state->getName();
        return names;
    }
};

// One table row: setup brings the machine into position, and calls lists only what the steps
// cause.
struct FsmCase {
    const char* title;
    std::vector<std::string> setup;
    std::vector<std::string> steps;
    Log calls;
    std::string stack;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of FsmCase.
void PrintTo(const FsmCase& c, std::ostream* out)
{
    *out << c.title;
}

class FsmTable : public testing::TestWithParam<FsmCase> {};

TEST_P(FsmTable, CallsAndStack)
{
    const FsmCase& c = GetParam();
    Machine machine;
    machine.run(c.setup);
    // Drops the calls made by the setup.
    machine.log.clear();
    machine.run(c.steps);
    EXPECT_EQ(machine.log, c.calls);
    EXPECT_EQ(machine.stack(), c.stack);
}

// Titles become part of the test names, so they must be unique and made of letters and digits. In
// PushRefusedKeepsTopUpdating, R is asked through pause and answers false; B is never entered, R
// gets no resume, and the next update still reaches R.
INSTANTIATE_TEST_SUITE_P(
    Operations, FsmTable,
    testing::Values(
        FsmCase{"ChangeOnEmpty", {}, {"change A"}, {"A.enter"}, "A"},
        FsmCase{"ChangeReplacesTop", {"change A"}, {"change B"}, {"A.exit", "B.enter"}, "B"},
        FsmCase{"ChangeToTopReenters", {"change A"}, {"change A"}, {"A.exit", "A.enter"}, "A"},
        FsmCase{"ChangeReplacesOnlyTop", {"push A", "push B"}, {"change R"},
                {"B.exit", "R.enter"}, "AR"},
        FsmCase{"PushAccepted", {"change A"}, {"push B"}, {"A.pause", "B.enter", "push B = true"},
                "AB"},
        FsmCase{"PushRefusedKeepsTopUpdating", {"change R"}, {"push B", "update"},
                {"R.pause", "push B = false", "R.update"}, "R"},
        FsmCase{"PushOnEmptyAsksNobody", {}, {"push A"}, {"A.enter", "push A = true"}, "A"},
        FsmCase{"PopOnEmpty", {}, {"pop"}, {}, ""},
        FsmCase{"PopTheLast", {"change A"}, {"pop"}, {"A.exit"}, ""},
        FsmCase{"PopResumesBelow", {"change A", "push B"}, {"pop", "update"},
                {"B.exit", "A.resume", "A.update"}, "A"},
        FsmCase{"UnregisteredChange", {"change A"}, {"change Z"}, {}, "A"},
        FsmCase{"UnregisteredPushAsksNobody", {"change A"}, {"push Z"}, {"push Z = false"}, "A"},
        FsmCase{"UpdateOnEmpty", {}, {"update"}, {}, ""},
        FsmCase{"UpdateReachesTopOnly", {"change A", "push B"}, {"update"}, {"B.update"}, "AB"}),
    [](const testing::TestParamInfo<FsmCase>& info) { return info.param.title; });

TEST(Fsm, NestedMachinesUpdateDownTheirOwnStacks)
{
    Log log;
    Fsm root;
    auto* outer = new RecordingState(&root, "outer", log);
    new RecordingState(outer, "inner", log);
    new RecordingState(outer, "other", log);
    root.changeState("outer");
    outer->changeState("inner");
    root.update(0.016f);
    // Changes only the outer state's own stack; the root's stack keeps its one entry and outer is
    // neither left nor entered again.
    outer->changeState("other");
    root.update(0.016f);
    EXPECT_EQ(log, (Log{"outer.enter", "inner.enter", "outer.update", "inner.update",
                        "inner.exit", "other.enter", "outer.update", "other.update"}));
    EXPECT_EQ(root.activeStates().size(), 1u);
}

TEST(Fsm, LookupFindsTheFirstOfTwoUnderOneName)
{
    Log log;
    Fsm fsm;
    auto* first = new RecordingState(&fsm, "twin", log);
    new RecordingState(&fsm, "twin", log);
    EXPECT_EQ(fsm.findState("twin"), first);
    // Names are compared with case.
    EXPECT_EQ(fsm.findState("Twin"), nullptr);
}

TEST(Fsm, DestructionDeletesEveryStateOnceWithoutExit)
{
    Log log;
    auto fsm = std::make_unique<Fsm>();
    auto* a = new RecordingState(fsm.get(), "A", log);
    new RecordingState(fsm.get(), "B", log);
    fsm->addState(a, "alias");  // the same state under a second name
    // A name may stand for no state at all, and destruction has to pass over it.
    fsm->addState(nullptr, "empty");
    fsm->changeState("A");
    fsm->pushState("B");
    log.clear();
    fsm.reset();
    // A was registered under two names but is deleted once, and neither active state gets an exit
    // call.
    EXPECT_EQ(log, (Log{"A.deleted", "B.deleted"}));
}

}  // namespace
