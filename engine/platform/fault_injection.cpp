// The counters behind a fault plan. Setting a plan puts TakeInjectedFault into the table of
// system calls; resetting puts the table's answer "no failure" back.
#include "platform/fault_injection.h"

#include "platform/system_calls.h"

namespace lading {
namespace {

struct SitePlan {
  u32 calls;
  u32 failAt;  // 0: no failure planned
  u32 error;
  bool happened;
};

SitePlan gPlans[kFaultSiteCount];

SitePlan& PlanOf(FaultSite site) { return gPlans[static_cast<u32>(site) % kFaultSiteCount]; }

u32 TakeInjectedFault(FaultSite site) {
  SitePlan& plan = PlanOf(site);
  ++plan.calls;
  if (plan.failAt == 0 || plan.calls != plan.failAt) return 0;
  plan.happened = true;
  return plan.error;
}

}  // namespace

void ResetFaults() {
  for (SitePlan& plan : gPlans) plan = SitePlan{0, 0, 0, false};
  // Counting goes on after a reset, as tests read CountedCalls of an unplanned run.
  gSystemCalls.injectFault = TakeInjectedFault;
}

void FailCall(FaultSite site, u32 callNumber, u32 error) {
  PlanOf(site) = SitePlan{0, callNumber, error, false};
  gSystemCalls.injectFault = TakeInjectedFault;
}

u32 CountedCalls(FaultSite site) { return PlanOf(site).calls; }

bool FaultHappened(FaultSite site) { return PlanOf(site).happened; }

u32 WalkFaults(FaultSite site, u32 error, void (*run)(void* context, u32 failedCall),
               void* context) {
  ResetFaults();
  run(context, 0);
  u32 count = CountedCalls(site);
  for (u32 n = 1; n <= count; ++n) {
    ResetFaults();
    FailCall(site, n, error);
    run(context, n);
  }
  ResetFaults();
  return count;
}

}  // namespace lading
