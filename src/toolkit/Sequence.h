#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "toolkit/Tween.h"

namespace toolkit {

class Sequence;
using SequencePtr = std::shared_ptr<Sequence>;

// Tweens placed on one timeline: appended one after the other, inserted at a
// time, joined to the last placed one, with empty intervals and callbacks in
// between. The sequence's own ease, loops and delay apply to the whole. A
// placed tween belongs to the sequence from then on: it runs only as part of
// it and is not killed when it completes. A placed tween that loops without end
// counts as one loop. A tween reads its start values when the sequence first
// reaches it, so that consecutive moves of one object chain.
class Sequence final : public Tween {
public:
    Sequence();

    SequencePtr Append(const TweenPtr& tween);
    SequencePtr Insert(double atSeconds, const TweenPtr& tween);
    // At the same start time as the tween placed last.
    SequencePtr Join(const TweenPtr& tween);
    SequencePtr AppendInterval(double seconds);
    SequencePtr AppendCallback(std::function<void()> callback);
    SequencePtr InsertCallback(double atSeconds, std::function<void()> callback);

    std::size_t childCount() const { return children_.size(); }

protected:
    void ApplyProgress(float eased, int loop) override;

private:
    struct Child {
        double start;
        TweenPtr tween;
    };

    SequencePtr Self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }
    bool Adopt(const TweenPtr& tween);
    void Place(double start, const TweenPtr& tween);
    static double ChildSpan(const Tween& tween);
    // Moves every placed tween to where sequence time `time` puts it, in
    // timeline order when moving on and in reverse order when moving back.
    void MoveChildren(double time, bool fireCallbacks);

    std::vector<Child> children_;
    double lastStart_ = 0;
    double time_ = 0;
    int loop_ = 0;
};

}  // namespace toolkit
