// FFTUn: sound capture, the waterfall line and the S/N of the line.
#pragma once

#include <cstdint>

namespace FFTUn {

// ---- capture
void FindSB();
void WaitForWPortRdy();
void SetUpDMA();
void WaitforInput();
void CopySamplesandLevel();
void PauseDMA();
void ContinueDMA();
void CutOffDMA();
void StartTimer();
void EndTimer();

// ---- waterfall line
void InputSampleTotal();
void FlipBWswitch();
void PlotColorSpec();
void PlotAutoColorSpec();
void CalMaxSN();
void IncreaseColor();
void DecreaseColor();

}  // namespace FFTUn
