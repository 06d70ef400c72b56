// Pole coefficients of one-pole filters for a corner frequency f at sample
// rate fs. The low-pass pole is used as y := p * y + (1 - p) * x.
#pragma once

namespace sorrel::engine {

float lowPassPole(double hz, double sampleRate);
float highPassPole(double hz, double sampleRate);

} // namespace sorrel::engine
