/*
 * Checks typed text against a picture and can fill in literals as it goes. The constructor parses
 * the picture into a tree of nodes and compiles that into an array of states, which matching only
 * reads. match then walks the text one character at a time with a list of threads, one for each
 * state the text so far can have reached, each carrying the text as it would be stored. The order
 * of that list is the order of preference, so step, closure and accepting must keep to it.
 */
#include "ui/picture_validator.h"

#include <cctype>
#include <utility>
#include <vector>

namespace luma::ui {

namespace {

struct Node {
    enum Kind { seq, alt, opt, repN, repStar, charClass, lit } kind = seq;
    char ch = 0;
    int count = 0;
    std::vector<Node> kids;
};

// Recursive descent over the picture text; sets ok to false on a malformed one.
class Parser {
  public:
    explicit Parser(const std::string& p) : p_(p) {}

    Node parsePicture() {
        Node n = parseAlt();
        if (i_ != p_.size()) ok = false; // a "}" or "]" without its opener
        return n;
    }
    bool ok = true;

  private:
    Node parseAlt() {
        Node alt{Node::alt};
        alt.kids.push_back(parseSeq());
        while (i_ < p_.size() && p_[i_] == ',') {
            ++i_;
            alt.kids.push_back(parseSeq());
        }
        return alt.kids.size() == 1 ? std::move(alt.kids[0]) : alt;
    }

    // Stops at a comma or closer without consuming it, leaving its meaning to the caller. An empty
    // sequence is legal, so "a," has an empty second alternative.
    Node parseSeq() {
        Node seq{Node::seq};
        while (ok && i_ < p_.size() && p_[i_] != ',' && p_[i_] != '}' && p_[i_] != ']')
            seq.kids.push_back(parseItem());
        return seq;
    }

    Node parseItem() {
        const char c = p_[i_++];
        switch (c) {
        case '*': {
            // -1 stands for no number: "*#" becomes repStar, "*3#" repN with count 3, and "*0#" a
            // repeat that adds no states.
            int n = -1;
            while (i_ < p_.size() && std::isdigit(static_cast<unsigned char>(p_[i_]))) {
                const int digit = p_[i_++] - '0';
                if (n > 255) continue; // already too large: no need to count on (and overflow)
                n = (n < 0 ? 0 : n * 10) + digit;
                if (n > 255) ok = false;
            }
            if (i_ >= p_.size() || p_[i_] == ',' || p_[i_] == '}' || p_[i_] == ']') {
                ok = false; // nothing to repeat
                return {};
            }
            Node rep{n < 0 ? Node::repStar : Node::repN};
            rep.count = n;
            // A repeat covers one item only: "*2ab" is two a and one b, while "*2{ab}" repeats the
            // group.
            rep.kids.push_back(parseItem());
            return rep;
        }
        case '{':
        case '[': {
            Node inner = parseAlt();
            const char close = c == '{' ? '}' : ']';
            if (i_ >= p_.size() || p_[i_] != close) {
                ok = false;
                return {};
            }
            ++i_;
            if (c == '{') return inner;
            Node opt{Node::opt};
            opt.kids.push_back(std::move(inner));
            return opt;
        }
        case ';':
            if (i_ >= p_.size()) {
                ok = false;
                return {};
            }
            return Node{Node::lit, p_[i_++]};
        case '#':
        case '?':
        case '&':
        case '!':
        case '@': return Node{Node::charClass, c};
        default: return Node{Node::lit, c};
        }
    }

    const std::string& p_;
    std::size_t i_ = 0;
};

} // namespace

unsigned char AsciiUpper(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// The picture as a small automaton: each state either takes one character
// or splits, in order of preference, into several next states.
struct PictureValidator::Program {
    CaseFunction upper = AsciiUpper;
    struct State {
        enum Kind { accept, split, take } kind = accept;
        Node::Kind cls = Node::lit; // take: charClass or lit
        char ch = 0;
        // A take state uses next[0] only, a split lists its targets with the preferred one first,
        // and accept leaves it empty.
        std::vector<int> next;
    };
    // Counted repetitions are unrolled, so nested ones multiply ("*99*99*99#"
    // would be 970,299 states, and "*99*99*99*0#" as many steps that make
    // none): past this size or this work the picture is refused.
    static constexpr std::size_t MAX_STATES = 4096;
    static constexpr std::size_t MAX_STEPS = 16 * MAX_STATES;

    std::vector<State> states;
    int start = 0;
    bool ok = false;
    bool tooLarge = false;
    std::size_t steps = 0;

    int add(State s) {
        states.push_back(std::move(s));
        return static_cast<int>(states.size()) - 1;
    }

    // Builds the states for n, leading on to `next`; returns the first one.
    int compile(const Node& n, int next) {
        if (++steps > MAX_STEPS) tooLarge = true;
        // Once over a limit every further call returns at once; the partial program is not run,
        // because the constructor then sets ok to false.
        if (tooLarge) return next;
        switch (n.kind) {
        case Node::seq: {
            int s = next;
            // Built from the end, since a state needs the index of its successor: for "ab" with
            // accept at 0, b becomes state 1 leading to 0 and a becomes state 2 leading to 1.
            for (auto it = n.kids.rbegin(); it != n.kids.rend(); ++it) s = compile(*it, s);
            return s;
        }
        case Node::alt: {
            State split{State::split};
            for (const Node& k : n.kids) split.next.push_back(compile(k, next));
            return add(std::move(split));
        }
        case Node::opt: {
            int body = compile(n.kids[0], next);
            // With body before next, taking the optional part is preferred to skipping it.
            return add(State{State::split, Node::lit, 0, {body, next}});
        }
        case Node::repN: {
            int s = next;
            for (int i = 0; i < n.count && !tooLarge; ++i) {
                s = compile(n.kids[0], s);
                tooLarge = tooLarge || states.size() > MAX_STATES;
            }
            return s;
        }
        case Node::repStar: {
            // The split must exist before the body, whose end leads back to it; its own targets
            // are filled in once the body's index is known.
            int loop = add(State{State::split});
            int body = compile(n.kids[0], loop);
            states[static_cast<std::size_t>(loop)].next = {body, next};
            return loop;
        }
        case Node::charClass:
        case Node::lit: return add(State{State::take, n.kind, n.ch, {next}});
        }
        return next;
    }

    struct Thread {
        int state;
        std::string out;
    };

    // Passes through splits and lists only the take and accept states behind them. The seen check
    // ends cycles, such as a repeat with an empty body makes, and lets the first thread to reach a
    // state win: for "{&,?}" and the input a, the stored texts A and a both arrive at accept, and
    // A is kept.
    void follow(int s, const std::string& out, std::vector<Thread>& into,
                std::vector<bool>& seen) const {
        if (seen[static_cast<std::size_t>(s)]) return;
        seen[static_cast<std::size_t>(s)] = true;
        const State& st = states[static_cast<std::size_t>(s)];
        if (st.kind == State::split) {
            for (int n : st.next) follow(n, out, into, seen);
        } else {
            into.push_back({s, out});
        }
    }

    std::vector<Thread> closure(const std::vector<Thread>& from) const {
        std::vector<Thread> out;
        std::vector<bool> seen(states.size(), false);
        for (const Thread& t : from) follow(t.state, t.out, out, seen);
        return out;
    }

    // The character a state stores for input c, or -1 when it does not take c.
    int take(const State& st, unsigned char c) const {
        if (st.kind != State::take) return -1;
        // Either case matches a literal, but the picture's own spelling is stored: k typed for a
        // literal K gives K.
        if (st.cls == Node::lit)
            return upper(c) == upper(static_cast<unsigned char>(st.ch))
                       ? static_cast<unsigned char>(st.ch)
                       : -1;
        switch (st.ch) {
        case '#': return std::isdigit(c) ? c : -1;
        case '?': return std::isalpha(c) ? c : -1;
        case '&': return std::isalpha(c) ? upper(c) : -1;
        case '!': return upper(c);
        default: return c; // '@'
        }
    }

    std::vector<Thread> step(const std::vector<Thread>& threads, unsigned char c) const {
        std::vector<Thread> next;
        for (const Thread& t : threads) {
            const State& st = states[static_cast<std::size_t>(t.state)];
            int stored = take(st, c);
            if (stored >= 0) next.push_back({st.next[0], t.out + static_cast<char>(stored)});
        }
        return closure(next);
    }

    // The first accepting thread supplies the text, even while others could still go on: "#[#]" is
    // already complete after one digit.
    bool accepting(const std::vector<Thread>& threads, std::string* out) const {
        for (const Thread& t : threads)
            if (states[static_cast<std::size_t>(t.state)].kind == State::accept) {
                if (out) *out = t.out;
                return true;
            }
        return false;
    }

    // The literal every thread expects next, when they all agree on one.
    int forcedLiteral(const std::vector<Thread>& threads) const {
        int lit = -1;
        for (const Thread& t : threads) {
            const State& st = states[static_cast<std::size_t>(t.state)];
            if (st.kind != State::take || st.cls != Node::lit) return -1;
            int c = static_cast<unsigned char>(st.ch);
            if (lit >= 0 && lit != c) return -1;
            lit = c;
        }
        return lit;
    }
};

PictureValidator::PictureValidator(std::string picture, bool autoFill, CaseFunction upper)
    : picture_(std::move(picture)), autoFill_(autoFill), program_(std::make_unique<Program>()) {
    program_->upper = upper ? upper : AsciiUpper;
    Parser parser(picture_);
    Node root = parser.parsePicture();
    program_->ok = parser.ok;
    if (parser.ok) {
        int accept = program_->add(Program::State{Program::State::accept});
        program_->start = program_->compile(root, accept);
        program_->ok = !program_->tooLarge;
    }
}

PictureValidator::~PictureValidator() = default;

// False for a picture refused as too large as well as for a malformed one.
bool PictureValidator::syntaxOk() const {
    return program_->ok;
}

// text is rewritten on complete and incomplete only. With fill and the picture "##/##", "12"
// becomes "12/" and stays incomplete, and "1234" becomes "12/34" and is complete; without fill
// "1234" is an error.
PictureResult PictureValidator::match(std::string& text, bool fill) const {
    const Program& p = *program_;
    if (!p.ok) return PictureResult::syntax;
    if (text.empty()) return PictureResult::empty;
    std::vector<Program::Thread> threads = p.closure({{p.start, std::string()}});
    // Fill in literals the picture demands: a run of them without a loop
    // passes each state once at most, so the run is never cut short, and a
    // loop of forced literals (which would fill for ever) ends there.
    auto fillLiterals = [&](std::vector<Program::Thread>& ts) {
        // Filling also ends once a thread accepts, so literals that are merely optional are not
        // added.
        for (std::size_t guard = 0; guard < p.states.size() && !p.accepting(ts, nullptr); ++guard) {
            int lit = p.forcedLiteral(ts);
            if (lit < 0) break;
            ts = p.step(ts, static_cast<unsigned char>(lit));
        }
    };
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        std::vector<Program::Thread> next = p.step(threads, c);
        // Filling is tried on a copy and only after the plain step failed, so a literal that was
        // typed is not added twice.
        if (next.empty() && fill) {
            // The character may belong after literals that were not typed.
            std::vector<Program::Thread> filled = threads;
            fillLiterals(filled);
            next = p.step(filled, c);
        }
        if (next.empty()) return PictureResult::error;
        threads = std::move(next);
    }
    std::string out;
    if (p.accepting(threads, &out)) {
        text = out;
        return PictureResult::complete;
    }
    if (fill) {
        fillLiterals(threads);
        if (p.accepting(threads, &out)) {
            text = out;
            return PictureResult::complete;
        }
    }
    // The list cannot be empty here: an empty step returned error above, and filling uses only
    // literals that every thread takes. The front thread is the preferred one.
    text = threads.front().out;
    return PictureResult::incomplete;
}

// Incomplete text passes, since more may follow. text can come back changed even without filling,
// as match stores upper case or the picture's spelling.
bool PictureValidator::isValidInput(std::string& text, bool suppressFill) const {
    PictureResult r = match(text, autoFill_ && !suppressFill);
    return r != PictureResult::error && r != PictureResult::syntax;
}

bool PictureValidator::isValid(const std::string& text) const {
    // match writes to its argument, so it gets a copy. Missing literals are not filled in here,
    // and empty text counts as valid.
    std::string copy = text;
    PictureResult r = match(copy, false);
    return r == PictureResult::complete || r == PictureResult::empty;
}

} // namespace luma::ui
