// A small worker behind the answer stand-in, so that a newcomer who types an everyday problem
// sees a solution with steps rather than "no solution". It reads the LaTeX that typing and
// recognition produce into a polynomial in one letter (numbers, letters, + - × ÷ / ·, brackets,
// \frac, whole powers) and solves degree one and two the way a textbook would.
#include "WorkedAnswer.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

namespace pellwick::standin {

namespace {

// Caps the stored powers; any product or power above the fourth is rejected rather than truncated.
constexpr int kMaxDegree = 4;
// The one tolerance used for every zero test and for matching fractions.
constexpr double kEpsilon = 1e-9;

bool isZero(double v) {
    return std::abs(v) < kEpsilon;
}

// Coefficients by power of the one letter the problem uses.
struct Polynomial {
    // c[k] is the coefficient of the letter to the power k; e.g. 3 x^2 - 1 is stored as {-1, 0, 3,
    // 0, 0}.
    std::array<double, kMaxDegree + 1> c{};

    static Polynomial constant(double v) {
        Polynomial p;
        p.c[0] = v;
        return p;
    }
    // The highest power with a coefficient that is not near zero; constants, zero included, have
    // degree 0.
    int degree() const {
        for (int k = kMaxDegree; k > 0; --k)
            if (!isZero(c[k]))
                return k;
        return 0;
    }
    Polynomial operator+(const Polynomial& o) const {
        Polynomial r;
        for (int k = 0; k <= kMaxDegree; ++k)
            r.c[k] = c[k] + o.c[k];
        return r;
    }
    Polynomial operator-(const Polynomial& o) const {
        Polynomial r;
        for (int k = 0; k <= kMaxDegree; ++k)
            r.c[k] = c[k] - o.c[k];
        return r;
    }
    std::optional<Polynomial> times(const Polynomial& o) const {
        // Refuses when the degrees would add past kMaxDegree, e.g. x^3 times x^2; otherwise it
        // multiplies term by term over the used powers only.
        if (degree() + o.degree() > kMaxDegree)
            return std::nullopt;
        Polynomial r;
        for (int i = 0; i <= degree(); ++i)
            for (int j = 0; j <= o.degree(); ++j)
                r.c[i + j] += c[i] * o.c[j];
        return r;
    }
};

// p/q with a small q when `v` is one, for exact-looking numbers.
std::optional<std::pair<long long, long long>> asFraction(double v) {
    // Tries denominators upward, so the smallest one wins: 0.75 fails for q = 1, 2, 3 and gives
    // (3, 4) at q = 4. Values like sqrt(2) find no q up to 1000 and fail.
    for (long long q = 1; q <= 1000; ++q) {
        const double p = std::round(v * double(q));
        if (std::abs(p / double(q) - v) < 1e-9 && std::abs(p) < 1e12)
            return std::pair{static_cast<long long>(p), q};
    }
    return std::nullopt;
}

// E.g. 0.5 gives "1/2", 3 gives "3", and sqrt(2) falls back to six significant digits, "1.41421".
QString number(double v) {
    if (isZero(v))
        return QStringLiteral("0");
    if (const auto f = asFraction(v))
        return f->second == 1 ? QString::number(f->first)
                              : QStringLiteral("%1/%2").arg(f->first).arg(f->second);
    return QString::number(v, 'g', 6);
}

// One term c·x^k without its sign, as the service writes it: "3 x^2", "x/2", "(3 x)/2".
QString magnitudeTerm(double magnitude, int power, QChar letter) {
    QString variable;
    if (power >= 1)
        variable = letter;
    if (power >= 2)
        variable += QStringLiteral("^%1").arg(power);
    if (power == 0)
        return number(magnitude);
    // A fractional magnitude puts the letter above the bar: 1/2 at power 1 gives "x/2", 3/2 gives
    // "(3 x)/2", while 2 at power 2 gives "2 x^2" and 1 gives "x".
    const auto f = asFraction(magnitude);
    if (f && f->second != 1) {
        const QString top =
            f->first == 1 ? variable : QStringLiteral("%1 %2").arg(f->first).arg(variable);
        return f->first == 1 ? QStringLiteral("%1/%2").arg(top).arg(f->second)
                             : QStringLiteral("(%1)/%2").arg(top).arg(f->second);
    }
    if (std::abs(magnitude - 1) < kEpsilon)
        return variable;
    return QStringLiteral("%1 %2").arg(number(magnitude), variable);
}

// Highest power first, each term's sign taken out front; {7, -3, 2} gives "2 x^2 - 3 x + 7", and
// an all-zero polynomial gives "0".
QString written(const Polynomial& p, QChar letter) {
    QString out;
    for (int k = kMaxDegree; k >= 0; --k) {
        const double v = p.c[k];
        if (isZero(v))
            continue;
        const QString term = magnitudeTerm(std::abs(v), k, letter);
        if (out.isEmpty())
            out = v < 0 ? QStringLiteral("-") + term : term;
        else
            out += (v < 0 ? QStringLiteral(" - ") : QStringLiteral(" + ")) + term;
    }
    return out.isEmpty() ? QStringLiteral("0") : out;
}

// Reads the supported LaTeX into a polynomial. Fails on anything else (other commands, two
// letters, division by a letter, powers that are not small whole numbers).
class Reader {
public:
    explicit Reader(QString text)
        : s_(std::move(text)) {}

    // A sign is optional before the first term but needed before every later one; anything else
    // ends the sum and is left to the caller, e.g. a closing bracket. "\pm" is read as a plus.
    std::optional<Polynomial> expression() {
        skipSpaces();
        Polynomial sum;
        bool first = true;
        while (true) {
            skipSpaces();
            double sign = 1;
            if (take(QLatin1Char('+')) || take(QStringLiteral("\\pm")))
                sign = 1;
            else if (take(QLatin1Char('-')))
                sign = -1;
            else if (!first)
                break;
            auto t = term();
            if (!t)
                return std::nullopt;
            // The sign is a degree-0 constant, so this product stays within kMaxDegree and value()
            // always has a result.
            sum = sum + Polynomial::constant(sign).times(*t).value();
            first = false;
        }
        return sum;
    }

    bool atEnd() {
        skipSpaces();
        return i_ >= s_.size();
    }
    bool take(QChar ch) {
        skipSpaces();
        if (i_ < s_.size() && s_[i_] == ch) {
            ++i_;
            return true;
        }
        return false;
    }
    // Null until the first letter has been read; it then fixes the one letter this reader accepts.
    QChar letter() const { return letter_; }

private:
    // A factor written straight after another multiplies it, so "2x", "3(x+1)" and "x\frac{1}{2}"
    // all read as products. Only a nonzero constant may divide, so "1/x" fails.
    std::optional<Polynomial> term() {
        auto product = power();
        if (!product)
            return std::nullopt;
        while (true) {
            skipSpaces();
            if (take(QStringLiteral("\\times")) || take(QStringLiteral("\\cdot")) ||
                take(QChar(0x00D7)) || take(QLatin1Char('*'))) {
                auto f = power();
                if (!f || !(product = product->times(*f)))
                    return std::nullopt;
            } else if (take(QStringLiteral("\\div")) || take(QChar(0x00F7)) ||
                       take(QLatin1Char('/'))) {
                auto f = power();
                if (!f || f->degree() != 0 || isZero(f->c[0]))
                    return std::nullopt;
                // Division multiplies by the reciprocal: "x/4" becomes 0.25 x.
                product = product->times(Polynomial::constant(1 / f->c[0]));
            } else if (startsFactor()) {
                auto f = power();
                if (!f || !(product = product->times(*f)))
                    return std::nullopt;
            } else {
                return product;
            }
        }
    }

    // Without braces the exponent is a single digit, so "x^12" reads as x^1 followed by the factor
    // 2, giving 2 x.
    std::optional<Polynomial> power() {
        auto base = factor();
        if (!base || !take(QLatin1Char('^')))
            return base;
        std::optional<Polynomial> exponent;
        skipSpaces();
        if (take(QLatin1Char('{'))) {
            exponent = expression();
            if (!take(QLatin1Char('}')))
                return std::nullopt;
        } else if (i_ < s_.size() && s_[i_].isDigit()) {
            exponent = Polynomial::constant(s_[i_++].digitValue());
        }
        if (!exponent || exponent->degree() != 0)
            return std::nullopt;
        const double e = exponent->c[0];
        // The exponent must be a whole number from 0 to 4; "x^{1/2}" and "x^{-1}" fail.
        if (e < 0 || e > kMaxDegree || !isZero(e - std::round(e)))
            return std::nullopt;
        // Repeated multiplication from 1, so x^0 is 1 and each step may fail past kMaxDegree.
        Polynomial result = Polynomial::constant(1);
        for (int k = 0; k < int(std::round(e)); ++k) {
            auto next = result.times(*base);
            if (!next)
                return std::nullopt;
            result = *next;
        }
        return result;
    }

    // Decides whether juxtaposition continues the term, by looking at what could open a factor
    // without consuming it.
    bool startsFactor() {
        skipSpaces();
        if (i_ >= s_.size())
            return false;
        const QChar ch = s_[i_];
        return ch.isDigit() || ch == QLatin1Char('.') || ch.isLetter() || ch == QLatin1Char('(') ||
               ch == QLatin1Char('{') || s_.mid(i_).startsWith(QStringLiteral("\\frac")) ||
               s_.mid(i_).startsWith(QStringLiteral("\\dfrac")) ||
               s_.mid(i_).startsWith(QStringLiteral("\\left"));
    }

    std::optional<Polynomial> factor() {
        skipSpaces();
        if (i_ >= s_.size())
            return std::nullopt;
        const QChar ch = s_[i_];
        if (ch.isDigit() || ch == QLatin1Char('.')) {
            const qsizetype start = i_;
            while (i_ < s_.size() && (s_[i_].isDigit() || s_[i_] == QLatin1Char('.')))
                ++i_;
            bool ok = false;
            const double v = s_.mid(start, i_ - start).toDouble(&ok);
            return ok ? std::optional(Polynomial::constant(v)) : std::nullopt;
        }
        if (ch.isLetter() && ch.unicode() < 128) {
            if (!letter_.isNull() && letter_ != ch)
                return std::nullopt;
            letter_ = ch;
            ++i_;
            Polynomial p;
            p.c[1] = 1;
            return p;
        }
        // Brackets only group: the inner sum must be followed by the matching closer, or the
        // factor fails.
        for (const auto& [open, close] : brackets()) {
            if (take(open)) {
                auto inner = expression();
                if (!inner || !take(close))
                    return std::nullopt;
                return inner;
            }
        }
        // The denominator must reduce to a nonzero constant: "\frac{x}{2}" becomes 0.5 x,
        // "\frac{1}{x}" fails.
        if (take(QStringLiteral("\\frac")) || take(QStringLiteral("\\dfrac"))) {
            if (!take(QLatin1Char('{')))
                return std::nullopt;
            auto top = expression();
            if (!top || !take(QLatin1Char('}')) || !take(QLatin1Char('{')))
                return std::nullopt;
            auto bottom = expression();
            if (!bottom || !take(QLatin1Char('}')) || bottom->degree() != 0 || isZero(bottom->c[0]))
                return std::nullopt;
            return top->times(Polynomial::constant(1 / bottom->c[0]));
        }
        return std::nullopt;
    }

    static const std::vector<std::pair<QString, QString>>& brackets() {
        static const std::vector<std::pair<QString, QString>> table{
            {QStringLiteral("\\left("), QStringLiteral("\\right)")},
            {QStringLiteral("\\left["), QStringLiteral("\\right]")},
            {QStringLiteral("("), QStringLiteral(")")},
            {QStringLiteral("["), QStringLiteral("]")},
            {QStringLiteral("{"), QStringLiteral("}")},
        };
        return table;
    }

    bool take(const QString& word) {
        skipSpaces();
        if (!s_.mid(i_).startsWith(word))
            return false;
        // A command name must not run on into a longer one (\times, not \timesx).
        const qsizetype end = i_ + word.size();
        // A command ending in a letter must not be followed by another letter, so "\div" does not
        // match the start of "\divide".
        if (word.startsWith(QLatin1Char('\\')) && word.back().isLetter() && end < s_.size() &&
            s_[end].isLetter())
            return false;
        i_ = end;
        return true;
    }

    void skipSpaces() {
        while (i_ < s_.size()) {
            if (s_[i_].isSpace()) {
                ++i_;
                continue;
            }
            bool spacing = false;
            for (const char* command : {"\\,", "\\;", "\\:", "\\!", "\\ ", "\\quad"}) {
                const QString c = QString::fromLatin1(command);
                if (s_.mid(i_).startsWith(c)) {
                    i_ += c.size();
                    spacing = true;
                    break;
                }
            }
            if (!spacing)
                return;
        }
    }

    QString s_;
    qsizetype i_ = 0;
    QChar letter_;
};

struct Worked {
    // Results are one line each; steps alternate between a title ending in ":" and the line it
    // leads to.
    QStringList results; // one result subpod each
    QStringList steps;   // lines; a line ending in ":" names the step that follows
};

// A sum as a line of text: the LaTeX with its operators as signs.
QString plainSum(QString latex) {
    static const std::pair<const char*, const char*> signs[] = {
        {"\\times", "×"}, {"\\cdot", "·"}, {"\\div", "÷"}, {"\\left", ""}, {"\\right", ""}};
    for (const auto& [command, sign] : signs)
        latex.replace(QString::fromUtf8(command), QString::fromUtf8(sign));
    return latex.simplified();
}

// The "= result" step appears only when the problem differs from its result, and the decimal step
// only for results that are fractions but not whole numbers, e.g. "1 ÷ 4" adds "= 1/4" and then
// "0.25".
Worked evaluate(const Polynomial& value, const QString& problem) {
    const QString result = number(value.c[0]);
    QStringList steps{QStringLiteral("Evaluate the expression:"), problem};
    if (problem != result)
        steps << QStringLiteral("Compute the result:") << QStringLiteral("= ") + result;
    if (const auto f = asFraction(value.c[0]); f && f->second != 1)
        steps << QStringLiteral("As a decimal:") << QString::number(value.c[0], 'g', 8);
    return {{result}, steps};
}

// a x + b = c, as `left` = c.
Worked linear(const Polynomial& left, double c, QChar x, QStringList steps) {
    // a cannot be zero here, since callers pass only degree-1 sums.
    const double a = left.c[1], b = left.c[0];
    Polynomial ax;
    ax.c[1] = a;
    if (!isZero(b)) {
        steps << (b > 0 ? QStringLiteral("Subtract %1 from both sides:").arg(number(b))
                        : QStringLiteral("Add %1 to both sides:").arg(number(-b)))
              << QStringLiteral("%1 = %2").arg(written(ax, x), number(c - b));
    }
    // E.g. 2 x + 3 = 7: b = 3 gives "Subtract 3 from both sides:" and "2 x = 4", then "Divide both
    // sides by 2:" and "x = 2".
    const double root = (c - b) / a;
    if (!isZero(a - 1))
        steps << QStringLiteral("Divide both sides by %1:").arg(number(a))
              << QStringLiteral("%1 = %2").arg(x).arg(number(root));
    return {{QStringLiteral("%1 = %2").arg(x).arg(number(root))}, steps};
}

Worked quadratic(const Polynomial& p, QChar x, QStringList steps) {
    const double a = p.c[2], b = p.c[1], c = p.c[0];
    const QString xs(x);
    // With no constant, x (a x + b) = 0 has roots 0 and -b/a, listed in ascending order: x^2 + 3 x
    // gives "x = -3" before "x = 0".
    if (isZero(c)) {
        const double other = -b / a;
        Polynomial inner;
        inner.c[1] = a;
        inner.c[0] = b;
        steps << QStringLiteral("Factor out %1:").arg(x)
              << QStringLiteral("%1 (%2) = 0").arg(x).arg(written(inner, x))
              << QStringLiteral("Set each factor to zero:")
              << QStringLiteral("%1 = 0 or %1 = %2").arg(xs, number(other));
        QStringList roots{QStringLiteral("%1 = 0").arg(x),
                          QStringLiteral("%1 = %2").arg(x).arg(number(other))};
        if (other < 0)
            std::reverse(roots.begin(), roots.end());
        return {roots, steps};
    }
    const double discriminant = b * b - 4 * a * c;
    const double middle = -b / (2 * a);
    // E.g. x^2 - 5 x + 6: the discriminant is 1, middle 2.5, spread 1/4, so the roots are 2.5 ±
    // 0.5, that is 2 and 3.
    const double spread = discriminant / (4 * a * a); // the roots are middle ± sqrt(spread)
    // With no x term the square is isolated directly instead of going through the quadratic
    // formula.
    if (isZero(b)) {
        steps << (c > 0 ? QStringLiteral("Subtract %1 from both sides:").arg(number(c))
                        : QStringLiteral("Add %1 to both sides:").arg(number(-c)));
        Polynomial square;
        square.c[2] = a;
        steps << QStringLiteral("%1 = %2").arg(written(square, x), number(-c));
        if (!isZero(a - 1))
            steps << QStringLiteral("Divide both sides by %1:").arg(number(a))
                  << QStringLiteral("%1^2 = %2").arg(xs, number(spread));
        steps << QStringLiteral("Take the square root of both sides:");
    } else {
        steps << QStringLiteral("Find the discriminant b^2 - 4 a c:")
              << QStringLiteral("(%1)^2 - 4 (%2) (%3) = %4")
                     .arg(number(b), number(a), number(c), number(discriminant))
              << QStringLiteral("Use the quadratic formula:")
              << QStringLiteral("%1 = (-(%2) ± sqrt(%3))/(2 (%4))")
                     .arg(xs, number(b), number(discriminant), number(a));
    }
    const double root = std::sqrt(std::abs(spread));
    // A zero spread gives the single double root at middle.
    if (isZero(spread)) {
        const QString only = QStringLiteral("%1 = %2").arg(xs, number(middle));
        steps << only;
        return {{only}, steps};
    }
    const QString centre = isZero(middle) ? QString() : number(middle) + QLatin1Char(' ');
    // Real roots with a fractional square root are listed separately, lower one first.
    if (spread > 0 && asFraction(root)) {
        const double low = middle - root, high = middle + root;
        steps << QStringLiteral("%1 = %2 or %1 = %3").arg(xs, number(low), number(high));
        return {{QStringLiteral("%1 = %2").arg(xs, number(low)),
                 QStringLiteral("%1 = %2").arg(xs, number(high))},
                steps};
    }
    // Otherwise one "±" line: x^2 - 2 = 0 gives "x = ± sqrt(2)", and x^2 + 1 = 0 gives "x = ± 1
    // i", since a negative spread appends " i".
    const QString magnitude =
        asFraction(root) ? number(root) : QStringLiteral("sqrt(%1)").arg(number(root * root));
    const QString imaginary = spread < 0 ? QStringLiteral(" i") : QString();
    const QString result = QStringLiteral("%1 = %2± %3%4").arg(xs, centre, magnitude, imaginary);
    steps << result;
    return {{result}, steps};
}

std::optional<Worked> work(const QString& problem) {
    // More than one "=" fails; each side gets its own Reader, and both sides must use the same
    // letter.
    const QStringList sides = problem.split(QLatin1Char('='));
    if (sides.size() > 2)
        return std::nullopt;
    QChar letter;
    std::vector<Polynomial> read;
    for (const QString& side : sides) {
        Reader reader(side);
        auto p = reader.expression();
        if (!p || !reader.atEnd())
            return std::nullopt;
        if (!reader.letter().isNull()) {
            if (!letter.isNull() && letter != reader.letter())
                return std::nullopt;
            letter = reader.letter();
        }
        read.push_back(*p);
    }
    // Without a letter, only a bare expression is evaluated; "2 = 2" has two sides and fails.
    if (letter.isNull()) {
        if (read.size() != 1)
            return std::nullopt;
        return evaluate(read[0], plainSum(problem));
    }
    if (read.size() != 2)
        return std::nullopt; // an expression in a letter is not a problem of its own
    const Polynomial right = read[1];
    // all is left minus right, so its roots are the equation's.
    const Polynomial all = read[0] - right;
    QStringList steps{
        QStringLiteral("Solve for %1:").arg(letter),
        QStringLiteral("%1 = %2").arg(written(read[0], letter), written(right, letter))};
    const int degree = all.degree();
    if (degree != 1 && degree != 2)
        return std::nullopt;
    // Terms with the letter go left and numbers right, unless the problem stands so already.
    const bool mixed = right.degree() > 0 || (degree == 2 && !isZero(right.c[0]));
    if (degree == 1) {
        if (!mixed)
            return linear(read[0], right.c[0], letter, steps);
        Polynomial left;
        left.c[1] = all.c[1];
        steps << QStringLiteral("Bring the terms with %1 to the left side and the numbers to "
                                "the right:")
                     .arg(letter)
              << QStringLiteral("%1 = %2").arg(written(left, letter), number(-all.c[0]));
        return linear(left, -all.c[0], letter, steps);
    }
    if (mixed)
        steps << QStringLiteral("Bring every term to the left side:")
              << QStringLiteral("%1 = 0").arg(written(all, letter));
    return quadratic(all, letter, steps);
}

nlohmann::json subpod(const QString& title, const QString& plaintext) {
    return {{"title", title.toStdString()}, {"plaintext", plaintext.toStdString()}};
}

} // namespace

std::optional<nlohmann::json> workedAnswer(const QString& input) {
    // Undo the service's input syntax: "+" stands for a space, the signs are spelt out.
    QString problem = input;
    // E.g. "solve+2x+Plus+3+=+7" becomes "solve 2x Plus 3 = 7" and then "solve 2x + 3 = 7".
    problem.replace(QLatin1Char('+'), QLatin1Char(' '));
    problem.replace(QStringLiteral("Plus"), QStringLiteral("+"));
    problem.replace(QStringLiteral("Minus"), QStringLiteral("-"));
    problem = problem.trimmed();
    if (!problem.startsWith(QStringLiteral("solve ")))
        return std::nullopt;
    // Drops the six characters of "solve " before working the rest.
    problem = problem.mid(6).trimmed();
    const auto worked = work(problem);
    if (!worked)
        return std::nullopt;

    // One untitled subpod per result, followed by a single subpod holding the steps joined by
    // newlines.
    nlohmann::json results = nlohmann::json::array();
    for (const QString& result : worked->results)
        results.push_back(subpod({}, result));
    results.push_back(subpod(QStringLiteral("Possible intermediate steps"),
                             worked->steps.join(QLatin1Char('\n'))));
    const nlohmann::json inputPod{
        {"title", "Input interpretation"},
        {"scanner", "Identity"},
        {"id", "Input"},
        {"position", 100},
        {"error", false},
        {"numsubpods", 1},
        {"subpods", nlohmann::json::array({subpod({}, QStringLiteral("solve ") + problem)})}};
    // numsubpods counts the result subpods plus the steps subpod, e.g. 3 for a quadratic with two
    // roots.
    const nlohmann::json resultPod{
        {"title", "Results"},
        {"scanner", "Solve"},
        {"id", "Result"},
        {"position", 200},
        {"error", false},
        {"numsubpods", results.size()},
        {"primary", true},
        {"subpods", results},
        {"states",
         nlohmann::json::array(
             {{{"name", "Hide steps"}, {"input", "Result__Hide steps"}, {"stepbystep", true}}})}};
    return nlohmann::json{{"queryresult",
                           {{"success", true},
                            {"error", false},
                            {"numpods", 2},
                            {"datatypes", "Solve"},
                            {"timing", 0.6},
                            {"version", "2.6"},
                            {"pods", nlohmann::json::array({inputPod, resultPod})}}}};
}

} // namespace pellwick::standin
