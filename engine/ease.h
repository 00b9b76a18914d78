#pragma once
// Easing curves as pure functions of the normalised time t in [0, 1]; each maps 0 to 0 and 1 to 1.
// These are the standard Penner curves; the back curves use the overshoot 1.70158.

namespace eng::ease {

float bounceOut(float t);
float backOut(float t);
float backInOut(float t);
// period is the length of one oscillation in normalised time (0.3 is the usual choice); a period that
// is not positive falls back to 0.3. Outside (0, 1) the result is 0 or 1.
float elasticInOut(float t, float period);

}  // namespace eng::ease
