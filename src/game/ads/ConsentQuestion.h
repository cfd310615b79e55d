// ConsentQuestion: asks the player once, at the first start, whether adverts may be personalised,
// and again whenever the menu's advert choice button opens it. The answer goes into
// "ConsentValue" (2 yes, 1 no) and at once to the ads facade, so every later advert request
// asks for personalised adverts only after a yes. Until the question is answered nothing is
// personalised.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/ui/text.h"

class ConsentQuestion : public bt::Component {
    BT_COMPONENT(ConsentQuestion, bt::Component)
public:
    static constexpr int32_t kPersonalised = 2;     // "ConsentValue": yes
    static constexpr int32_t kNotPersonalised = 1;  // "ConsentValue": no thanks

    bt::Ref<bt::GameObject> questionPanel;  // the panel with the question and its answers
    bt::Ref<bt::Text> choiceText;           // what the player chose so far; may be absent

    // Whether the stored answer allows personalised adverts (false while unanswered).
    static bool personalised();
    static bool answered();

    void openQuestion();          // the menu's advert choice button
    void acceptPersonalised();    // "Yes, personalised"
    void declinePersonalised();   // "No thanks"

protected:
    void start() override;

private:
    void answer(int32_t value);
    void show_choice();
};
