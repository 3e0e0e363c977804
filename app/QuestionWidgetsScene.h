#pragma once

namespace engine {
class GameObject;
}  // namespace engine

class AnswersController;
class QuestionController;
class QuestionProgressController;
class TimerAnimator;

// The question screen's widgets as designed, each under `parent` with its
// own fading view; all start hidden.

// Question text with a picture area above it.
QuestionController* BuildQuestionPanel(engine::GameObject* parent);
// Four answer buttons on a canvas of their own, each bound to its tap.
AnswersController* BuildAnswers(engine::GameObject* parent);
// The clock: body, two hands and the minutes-and-seconds label.
TimerAnimator* BuildClock(engine::GameObject* parent);
// The progress bar with its "Question n/m" label.
QuestionProgressController* BuildQuestionProgress(engine::GameObject* parent);
