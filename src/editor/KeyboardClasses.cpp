/*
 * Registers the keyboard's three interface classes with the shared ClassRegistry so that interface
 * files can create them. For each class it gives, by name, the single outlets, the outlet
 * collections or the property setters an interface file may fill. The registration runs inside
 * std::call_once, so only the first call in the process does the work.
 */
#include "editor/KeyboardClasses.h"

#include "editor/KeyboardPage.h"
#include "editor/MathKeyboardButton.h"
#include "editor/MathKeyboardRootView.h"
#include "platform/ui/ClassRegistry.h"

#include <mutex>

namespace pellwick {

void registerKeyboardClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        ClassRegistry& r = ClassRegistry::shared();
        // Each outlet pairs the name an interface file uses with the root view member that
        // receives the object.
        r.add<MathKeyboardRootView>("MathKeyboardRootView", "View")
            .outlet<View>("contentView", &MathKeyboardRootView::contentView)
            .outlet<Button>("numbersTab", &MathKeyboardRootView::numbersTab)
            .outlet<Button>("lettersTab", &MathKeyboardRootView::lettersTab)
            .outlet<Button>("functionsTab", &MathKeyboardRootView::functionsTab)
            .outlet<Button>("operationsTab", &MathKeyboardRootView::operationsTab)
            .outlet<View>("popMaskView", &MathKeyboardRootView::popMaskView);

        using Single = QPointer<Button> KeyboardPage::*;
        // The single key outlets are kept as a table of names and pointers to members, so one loop
        // can register them all. Each name is the same one the page's Q_PROPERTY declarations use.
        const std::pair<const char*, Single> outlets[] = {
            {"fractionButton", &KeyboardPage::fractionButton},
            {"multiplyButton", &KeyboardPage::multiplyButton},
            {"equalsButton", &KeyboardPage::equalsButton},
            {"divisionButton", &KeyboardPage::divisionButton},
            {"exponentButton", &KeyboardPage::exponentButton},
            {"lessEqualsButton", &KeyboardPage::lessEqualsButton},
            {"greaterEqualsButton", &KeyboardPage::greaterEqualsButton},
            {"shiftButton", &KeyboardPage::shiftButton},
            {"squareRootButton", &KeyboardPage::squareRootButton},
            {"radicalButton", &KeyboardPage::radicalButton},
            {"subscriptButton", &KeyboardPage::subscriptButton},
            {"alphaRho", &KeyboardPage::alphaRho},
            {"deltaOmega", &KeyboardPage::deltaOmega},
            {"sigmaPhi", &KeyboardPage::sigmaPhi},
            {"muNu", &KeyboardPage::muNu},
            {"lambdaBeta", &KeyboardPage::lambdaBeta},
        };
        using Group = KeyboardPage::Buttons KeyboardPage::*;
        // The key groups are registered as collections, because each fills a list of buttons
        // rather than one pointer.
        const std::pair<const char*, Group> collections[] = {
            {"numbers", &KeyboardPage::numbers},     {"variables", &KeyboardPage::variables},
            {"operators", &KeyboardPage::operators}, {"relations", &KeyboardPage::relations},
            {"letters", &KeyboardPage::letters},     {"greekLetters", &KeyboardPage::greekLetters},
        };
        // The page builder is kept in a variable so the two loops below can add to it.
        // QString::fromLatin1 suits these names, since they are ASCII literals.
        auto page = r.add<KeyboardPage>("KeyboardPage", "View");
        for (const auto& [name, member] : outlets)
            page.outlet<Button>(QString::fromLatin1(name), member);
        for (const auto& [name, member] : collections)
            page.outletCollection<Button>(QString::fromLatin1(name), member);

        // Unlike the outlets, these entries map a property name to a setter method, not to a
        // member.
        r.add<MathKeyboardButton>("MathKeyboardButton", "View")
            .property("titleStr", &MathKeyboardButton::setTitleStr)
            .property("image", &MathKeyboardButton::setImage)
            .property("tintCol", &MathKeyboardButton::setTintCol)
            .property("hasMultiKey", &MathKeyboardButton::setHasMultiKey);
    });
}

} // namespace pellwick
