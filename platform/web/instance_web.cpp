// One running instance in the browser: the page takes the origin's lock
// (Web Locks) before it starts the program, so a program that runs is the
// only one. Nothing is left to claim or to serve here.
#include "platform/internal.h"

namespace platform::detail {

bool ClaimInstanceLock() { return true; }
void StartInstanceServer() {}
int InstanceServerFd() { return -1; }
void ServeInstanceRequest(const InstanceRequests&) {}
std::string AskRunningInstance(const std::string&) { return {}; }
std::string RunningInstanceProblem() { return {}; }
void ForgetInstanceInChild() {}

}  // namespace platform::detail
