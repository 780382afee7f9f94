/*
 * Changes the lifecycle state of a remote component through its first execution context, or asks
 * the component to exit. A transition is looked up as a target state plus the call that requests
 * it, so all three commands share one sequence: read the state, send the request, then poll until
 * the target is reached or the call timeout has passed. Success is reported only once the target
 * state has been seen.
 */
#include <chrono>
#include <functional>
#include <iostream>
#include <thread>

#include "Commands.h"
#include "CorbaFailure.h"
#include "RemoteComponent.h"
#include "RtctlError.h"

namespace rtctl {
namespace {

// Pairs the request with the state that proves it took effect.
struct Transition {
  RTC::LifeCycleState target;
  std::function<RTC::ReturnCode_t(RTC::ExecutionContext_ptr, RTC::RTObject_ptr)> request;
};

Transition transitionOf(const std::string& command) {
  if (command == "activate") {
    return {RTC::ACTIVE_STATE, [](RTC::ExecutionContext_ptr ec, RTC::RTObject_ptr c) {
              return ec->activate_component(c);
            }};
  }
  if (command == "deactivate") {
    return {RTC::INACTIVE_STATE, [](RTC::ExecutionContext_ptr ec, RTC::RTObject_ptr c) {
              return ec->deactivate_component(c);
            }};
  }
  // Any command other than the two above is treated as a reset.
  return {RTC::INACTIVE_STATE,
          [](RTC::ExecutionContext_ptr ec, RTC::RTObject_ptr c) { return ec->reset_component(c); }};
}

}  // namespace

void runTransition(Session& session, const std::string& command, const Arguments& args) {
  requireCount(command, args, 1, 1);
  const ResolvedComponent component = session.resolve(parseAddress(args[0]));
  const RTC::ExecutionContext_var context = firstContext(component);
  const Transition transition = transitionOf(command);
  const auto state = [&] {
    return guarded(component.path,
                   [&] { return context->get_component_state(component.object.in()); });
  };
  const RTC::LifeCycleState before = state();
  // Reset shares its target with deactivate but is sent even to an inactive component, leaving the
  // execution context to accept or refuse it.
  if (before == transition.target && command != "reset") {
    std::cout << component.path << " is already " << stateText(before) << std::endl;
    return;
  }
  const RTC::ReturnCode_t result = guarded(command + " " + component.path, [&] {
    return transition.request(context.in(), component.object.in());
  });
  if (result != RTC::RTC_OK) {
    throw RtctlError(ExitStatus::Failed, command + " " + component.path + ": " +
                                             returnCodeText(result) + " (state " +
                                             stateText(before) + ")");
  }
  // The execution context may complete the transition in its own thread.
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration<double>(session.options().callTimeout);
  // Read once before the loop, so a transition that is already complete succeeds without sleeping,
  // even with a timeout of zero. The steady clock keeps the deadline independent of changes to the
  // system time.
  RTC::LifeCycleState now = state();
  while (now != transition.target && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    now = state();
  }
  // Decides on the last state read, not on the clock, so a target reached in the final poll still
  // counts.
  if (now != transition.target) {
    throw RtctlError(ExitStatus::Failed, command + " " + component.path + ": the component is " +
                                             stateText(now) + ", not " +
                                             stateText(transition.target));
  }
  std::cout << component.path << ": " << stateText(now) << std::endl;
}

void runExit(Session& session, const Arguments& args) {
  requireCount("exit", args, 1, 1);
  const ResolvedComponent component = session.resolve(parseAddress(args[0]));
  // Exit relies on the return code alone; no state is polled afterwards.
  const RTC::ReturnCode_t result =
      guarded("exit " + component.path, [&] { return component.object->exit(); });
  if (result != RTC::RTC_OK) {
    throw RtctlError(ExitStatus::Failed, "exit " + component.path + ": " + returnCodeText(result));
  }
  std::cout << component.path << ": exited" << std::endl;
}

}  // namespace rtctl
