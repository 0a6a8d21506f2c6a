// Puts every piece of the program's process-wide state back to what it is
// when the program is loaded, so that in-process tests start alike whatever
// ran before them: the program's own reset, through each owner of state.
#pragma once

namespace testing_support {

void ResetProgramState();

}  // namespace testing_support
