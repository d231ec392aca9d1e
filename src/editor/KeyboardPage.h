#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/InterfaceObject.h"
#include "platform/ui/TouchResponder.h"
#include "platform/ui/View.h"

#include <QPointer>

#include <QList>

namespace pellwick {

class KeyInput;

/// One page of the maths keyboard. Its keys send fixed texts to the editor being edited
/// (`textView`); the editor's typing rules decide what each text does to the formula.
class KeyboardPage : public View, public TouchResponder, public InterfaceObject {
    Q_OBJECT
    Q_PROPERTY(pellwick::Button* fractionButton MEMBER fractionButton)
    Q_PROPERTY(pellwick::Button* multiplyButton MEMBER multiplyButton)
    Q_PROPERTY(pellwick::Button* equalsButton MEMBER equalsButton)
    Q_PROPERTY(pellwick::Button* divisionButton MEMBER divisionButton)
    Q_PROPERTY(pellwick::Button* exponentButton MEMBER exponentButton)
    Q_PROPERTY(pellwick::Button* lessEqualsButton MEMBER lessEqualsButton)
    Q_PROPERTY(pellwick::Button* greaterEqualsButton MEMBER greaterEqualsButton)
    Q_PROPERTY(pellwick::Button* shiftButton MEMBER shiftButton)
    Q_PROPERTY(pellwick::Button* squareRootButton MEMBER squareRootButton)
    Q_PROPERTY(pellwick::Button* radicalButton MEMBER radicalButton)
    Q_PROPERTY(pellwick::Button* subscriptButton MEMBER subscriptButton)
    Q_PROPERTY(pellwick::Button* alphaRho MEMBER alphaRho)
    Q_PROPERTY(pellwick::Button* deltaOmega MEMBER deltaOmega)
    Q_PROPERTY(pellwick::Button* sigmaPhi MEMBER sigmaPhi)
    Q_PROPERTY(pellwick::Button* muNu MEMBER muNu)
    Q_PROPERTY(pellwick::Button* lambdaBeta MEMBER lambdaBeta)
    Q_PROPERTY(QList<pellwick::Button*> numbers MEMBER numbers)
    Q_PROPERTY(QList<pellwick::Button*> variables MEMBER variables)
    Q_PROPERTY(QList<pellwick::Button*> operators MEMBER operators)
    Q_PROPERTY(QList<pellwick::Button*> relations MEMBER relations)
    Q_PROPERTY(QList<pellwick::Button*> letters MEMBER letters)
    Q_PROPERTY(QList<pellwick::Button*> greekLetters MEMBER greekLetters)

public:
    using Buttons = QList<Button*>;

    explicit KeyboardPage(const QRectF& frame = {});
    ~KeyboardPage() override;

    // Single keys named for the interface files.
    QPointer<Button> fractionButton, multiplyButton, equalsButton, divisionButton, exponentButton,
        lessEqualsButton, greaterEqualsButton, shiftButton, squareRootButton, radicalButton,
        subscriptButton;
    // The Greek keys whose letters shift changes.
    QPointer<Button> alphaRho, deltaOmega, sigmaPhi, muNu, lambdaBeta;
    // Key groups.
    Buttons numbers, variables, operators, relations, letters, greekLetters;

    /// The editor the keys act on (a view that takes key input), or none.
    View* textView() const { return textView_; }
    void setTextView(View* editor) { textView_ = editor; }
    bool isLowerCase() const { return isLowerCase_; }

    // Key actions.
    /// Inserts the sender's current title.
    Q_INVOKABLE void keyPressed(pellwick::Button* sender);
    Q_INVOKABLE void enterPressed(QObject* sender);
    Q_INVOKABLE void backspacePressed(QObject* sender);
    Q_INVOKABLE void resetPressed();
    /// Ends editing: the editor resigns first responder and the keyboard goes.
    Q_INVOKABLE void dismissPressed(QObject* sender);
    Q_INVOKABLE void absValuePressed(QObject* sender);
    Q_INVOKABLE void fractionPressed(QObject* sender);
    Q_INVOKABLE void exponentPressed(QObject* sender);
    Q_INVOKABLE void subscriptPressed(QObject* sender);
    Q_INVOKABLE void parensPressed(QObject* sender);
    Q_INVOKABLE void squareRootPressed(QObject* sender);
    Q_INVOKABLE void rootWithPowerPressed(QObject* sender);
    /// "log" and then "_", so the logarithm arrives with an empty base.
    Q_INVOKABLE void logWithBasePressed(QObject* sender);
    Q_INVOKABLE void shiftPressed(QObject* sender);

    void shiftUpKeyboard();
    void shiftDownKeyboard();
    void setNumbersState(bool enabled);
    void setOperatorState(bool enabled);
    void setVariablesState(bool enabled);

    /// Registers the keyboard font on the first call in the process and gives its PostScript
    /// name; empty when the font file could not be found or read.
    static QString registerAndGetFontName();
    /// Plays the input click, where the machine can.
    static void playClickForCustomKeyTap();

    void awakeFromNib() override;

    // Touches that no key takes end here.
    void touchesBegan(const TouchSet&, const TouchEvent&) override {}
    void touchesMoved(const TouchSet&, const TouchEvent&) override {}
    void touchesEnded(const TouchSet&, const TouchEvent&) override {}
    void touchesCancelled(const TouchSet&, const TouchEvent&) override {}

private:
    KeyInput* input() const;
    void insert(const QString& text) const;
    void setCase(bool lower);

    QPointer<View> textView_;
    bool isLowerCase_ = true;
};

} // namespace pellwick
