#include "play/local_driver.h"

#include "match/clock_schedule.h"
#include "play/match_intro.h"

namespace play {

LocalDriver::LocalDriver(match::Match& m, std::optional<ai::Difficulty> blue,
                         std::optional<ai::Difficulty> yellow, std::uint64_t seed)
    : m_(m) {
    // Each its own generator, from the match's seed: the same match plays the same.
    const std::optional<ai::Difficulty> levels[2] = {blue, yellow};
    const std::uint64_t seeds[2] = {seed ^ 0x626c75656b656cull, seed ^ 0x6b656c6f7665ull};
    for (int p = 0; p < 2; ++p) {
        if (!levels[p]) continue;
        opponents_[std::size_t(p)] = std::make_unique<ai::Opponent>(*levels[p], seeds[p], p + 1);
        opponents_[std::size_t(p)]->prepare(m_.level());
    }
}

void LocalDriver::record(const std::string& levelFile, const std::string& picturePath,
                         std::uint64_t seed, std::string date) {
    recorder_.start(m_, levelFile, picturePath, seed, std::move(date));
}

// An action goes into the next frame's input; a side the computer plays hears only it.
void LocalDriver::act(const match::PlayerAction& a) {
    if (!m_.over() && !computerPlays(a.player)) queue_.push(a);
}

// The computer looks at the match as it is now and presses its keys, which join the
// frame's input as a player's keys do: the match records and replays the same.
void LocalDriver::computerKeys() {
    for (int p = 1; p <= 2; ++p) {
        if (!computerPlays(p)) continue;
        const match::PlayerInput keys = opponents_[std::size_t(p - 1)]->decide(m_);
        for (int i = 0; i < keys.count; ++i)
            queue_.push({p, match::PlayerInput::actionOf(keys.codes[std::size_t(i)]),
                         match::PlayerInput::pressedOf(keys.codes[std::size_t(i)])});
    }
}

void LocalDriver::tick(const Heard& heard) {
    if (m_.over()) return;
    computerKeys();
    const match::FrameInput in = match::ClockSchedule::withTicks(queue_.take(), m_.frameNumber() + 1);
    m_.advance(in);
    recorder_.frame(m_, in);
    if (in.has(match::Clock::Second) && !m_.over()) recorder_.sum(m_);
    if (heard) heard({m_.frameNumber(), m_.events(), true});
    if (m_.over()) recorder_.end(m_);  // the countdown ran out
}

Conclusion LocalDriver::concluded(bool abandoned) {
    Conclusion c;
    c.end.result = m_.result();
    c.end.recording = &recorder_.replay();
    c.end.abandoned = abandoned;
    // Against the computer the results speak to the one player ("Vyhrál jsi").
    c.end.computer = computerPlays(2) && !computerPlays(1);
    if (!abandoned) c.word = "Konec";
    return c;
}

Conclusion LocalDriver::conclude() { return concluded(false); }

Conclusion LocalDriver::stop(const Heard& heard) {
    // What the players did since the last frame still happened: it is played in the frames
    // it fills before the match ends (a few actions at most, so a frame or two). Should the
    // time run out in them, the match ends as it would have anyway.
    for (int guard = 0; !m_.over() && !queue_.empty() && guard < 8; ++guard) tick(heard);
    if (m_.over()) return concluded(false);
    recorder_.escape(m_);
    m_.end();
    recorder_.end(m_);
    return concluded(true);
}

// Against the computer the card says which soldier is the player's; the computer's side
// plays with no keys.
IntroText LocalDriver::sides(const KeyBindings& keys, const InputRouter& input,
                             const std::function<std::string(int)>& keyName) const {
    IntroText t = introText(keys, input, computerPlays(2), keyName);
    if (computerPlays(1)) {
        t.blueKeys = "počítač";
        t.headline = computerPlays(2) ? "Počítač proti počítači"
                                      : "Jsi žlutý (" + keysText(keys, 2, keyName) + ")";
    }
    return t;
}

}  // namespace play
