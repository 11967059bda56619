#include <cstdio>
#include "tests/assembly/AssemblyInspection.h"
#include "tests/support/SheetChecks.h"
#include "tests/support/TestSupport.h"
using namespace assemblytest;
TEST(Scratch, Run) {
    testsupport::DrawingSession session("assembly_scratch");
    const char* shape = getenv("SHAPE");
    if (shape && shape[0] == 's') V1 = 0.0;
    if (shape && shape[0] == 'u') { auto s = testsupport::SweepParameters(0); testsupport::ApplyParameters(s[36]); }
    RunAllJobs(session);
    printf("messages %zu\n%s\n", session.MessageCount(), session.MessagesText().c_str());
    auto e = DrawnOn(session, "drw_composition.dxf", 1);
    printf("%zu entities\n", e.size());
    EXPECT_TRUE(testsupport::SoundSheet(e, 1));
    auto s = DrawnOn(session, "drw_spec.dxf", -1);
    EXPECT_TRUE(testsupport::SoundSheet(s, -1));
}
