#include "core/runs.h"

namespace tutor {

void TestRuns::StopRunningTest() {
    view_.setTimerEnabled(TimerId::Timer1, false);
    view_.setTimerEnabled(TimerId::Timer2, false);
    for (int slot = 1; slot <= buttonsOnScreen_; ++slot) view_.hideOptionButton(slot);
    buttonsOnScreen_ = 0;
    view_.setLabelVisible(LabelId::Label2, false);
    view_.setDiagramVisible(false);
}

}  // namespace tutor
