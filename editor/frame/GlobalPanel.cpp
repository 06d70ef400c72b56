/*
 * Shows and edits the plug-in's global settings through slide switches and text fields placed from
 * layout tables, plus two popup menus for the user scale and the scale key. User input is turned
 * into a setting value between 0 and 1 and sent to the port. When the plug-in changes a setting,
 * setControlFromGlobal updates every control bound to that setting index. onCreate makes the
 * controls and menus and undoes everything on failure; canClose and the destructor release them.
 * Each idle tick runs the fields' idle work and then redraws the controls that changed.
 */
#include "editor/frame/GlobalPanel.h"

#include "toolkit/controls/EditText.h"
#include "toolkit/controls/SlideSwitch.h"
#include "toolkit/core/MouseRouter.h"
#include "editor/frame/ControlConversions.h"
#include "editor/frame/Frame.h"
#include "editor/layout/GlobalPanelLayout.h"
#include "editor/frame/PanelControls.h"
#include "editor/panels/TypedNumber.h"
#include "toolkit/platform/Log.h"
#include "plugin/records/GlobalSettings.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace sorrel::editor {

namespace L = sorrel::layout;
namespace G = sorrel::layout::globalpanel;

namespace {

constexpr int kScales = 16;
constexpr int kScaleKeys = 12;
constexpr int kControllers = 128;
// The controller settings cover 128 controllers, but only the first 96 appear in the controller
// menu.
constexpr int kMenuControllers = 96;
// Master tuning: 420 to 460 Hz; the fields count hundredths of a hertz.
constexpr double kLowestTune = 420.0;
// Example: 440 Hz gives (440 - 420) / 40 = 0.5. Values outside 420 to 460 Hz are clamped to 0 or
// 1.
constexpr double kTuneSpan = 40.0;
constexpr double kHundredths = 100.0;
// Offsets: -99 to +99 cents; the fields count tenths of a cent.
constexpr int kOffsetSteps = 198;
// Example: +12.7 cents truncates to 12, shifts to 111 steps, and gives 111 / 198 ≈ 0.561. Anything
// below -99 clamps to 0.
constexpr int kLowestOffset = -99;
constexpr int kTenths = 10;

// The sub-tag is the control's position in slides_ or fields_, set when it is created.
std::size_t numberOf(const sorrel::toolkit::Control* control) { return static_cast<std::size_t>(control->getSubTag()); }

bool isField(const sorrel::toolkit::Control* control)
{
    // Only the text field tag counts as a field; every other control is handled as a slide switch.
    return static_cast<std::uint32_t>(control->getTag()) == L::kTagTextField;
}

float tuneValue(double hertz) { return static_cast<float>(std::clamp((hertz - kLowestTune) / kTuneSpan, 0.0, 1.0)); }

float offsetValue(double cents)
{
    const double steps = std::clamp(std::trunc(cents) - kLowestOffset, 0.0, static_cast<double>(kOffsetSteps));
    return static_cast<float>(steps / kOffsetSteps);
}

} // namespace

GlobalPanel::GlobalPanel() = default;

GlobalPanel::~GlobalPanel() { destroyControls(); }

bool GlobalPanel::onCreate()
{
    const char* failure = nullptr;
    if (!createControls())
        failure = "Failed to create controls.";
    else if (!createMenus())
        failure = "Faield to create menus.";
    if (failure == nullptr)
        return true;
    // Controls made before the failure are removed and freed. createMenus has already destroyed
    // its own menus.
    sorrel::toolkit::logMessage("CM4417GlobalLayer::OnCreate() - %s", failure);
    removeAllControls();
    destroyControls();
    return false;
}

bool GlobalPanel::canClose()
{
    // The panel is suspended and its controls removed before they are freed; closing is never
    // refused.
    setSuspended(true);
    removeAllControls();
    scaleMenu_.destroy();
    scaleKeyMenu_.destroy();
    destroyControls();
    return true;
}

bool GlobalPanel::createControls()
{
    const sorrel::toolkit::Bitmap* panel = imageAt(panelImage());
    for (std::size_t s = 0; s < G::kSlideSwitches.size(); ++s) {
        sorrel::toolkit::FramesSetup setup;
        setup.head = headOver(G::kSlideSwitches[s].rect, imageAt(slideSwitchImage()), panel);
        // A switch has two frames, off and on.
        setup.frames = 2;
        slides_[s].reset(new (std::nothrow) sorrel::toolkit::SlideSwitch);
        if (!slides_[s] || !slides_[s]->setup(&setup, tagOf(L::kTagSlideSwitch), static_cast<int>(s)) ||
            !addControl(slides_[s].get(), toolkit::Dirty::Leave)) {
            sorrel::toolkit::logMessage("CM4417GlobalLayer::CreateControls() - %s", "Failed to create a slide switch.");
            return false;
        }
        slides_[s]->show(toolkit::Dirty::Leave);
        slides_[s]->setListener(this);
    }
    for (std::size_t f = 0; f < G::kTextFields.size(); ++f) {
        const G::TextFieldPlace& place = G::kTextFields[f];
        sorrel::toolkit::EditTextSetup setup;
        setup.head = headOver(place.rect, imageAt(activeFont()), panel);
        setup.characters = place.characters;
        setup.indexMin = place.indexMinimum;
        setup.indexMax = place.indexMaximum;
        setup.dragStep = place.dragStep;
        fields_[f].reset(new (std::nothrow) sorrel::toolkit::EditText);
        if (!fields_[f] || !fields_[f]->setup(&setup, tagOf(L::kTagTextField), static_cast<int>(f)) ||
            !addControl(fields_[f].get(), toolkit::Dirty::Leave)) {
            sorrel::toolkit::logMessage("CM4417GlobalLayer::CreateControls() - %s", "Failed to create EditText.");
            return false;
        }
        fields_[f]->show(toolkit::Dirty::Leave);
        fields_[f]->setListener(this);
    }
    return true;
}

bool GlobalPanel::createMenus()
{
    const char* failure = nullptr;
    if (!scaleMenu_.create())
        failure = "Failed to create user scale menu.";
    // The loop condition stops at the first failure. Each command is the scale number plus 1.
    for (int scale = 0; failure == nullptr && scale < kScales; ++scale)
        if (!scaleMenu_.insertItem(-1, scale + 1, sorrel::scaleName(scale), 0))
            failure = "Out of memory for user scale menu.";
    if (failure == nullptr && !scaleKeyMenu_.create())
        failure = "Failed to create scale key menu.";
    for (int key = 0; failure == nullptr && key < kScaleKeys; ++key)
        if (!scaleKeyMenu_.insertItem(-1, key + 1, G::kScaleKeyItems[static_cast<std::size_t>(key)], 0))
            failure = "Out of memory for scale key menu.";
    if (failure == nullptr)
        return true;
    sorrel::toolkit::logMessage("CM4417GlobalLayer::CreateMenus() - %s", failure);
    scaleMenu_.destroy();
    scaleKeyMenu_.destroy();
    return false;
}

void GlobalPanel::destroyControls()
{
    for (auto& slide : slides_)
        slide.reset();
    for (auto& field : fields_)
        field.reset();
}

bool GlobalPanel::userScale()
{
    // A scale position at or beyond kFixedScales is a user scale.
    return knobPosition(editor_->globalValue(sorrel::kGlobalScale), kScales) >= sorrel::kFixedScales;
}

void GlobalPanel::setGlobal(int index, float value)
{
    port().setGlobal(index, value);
}

std::string GlobalPanel::format(int index)
{
    return port().formatGlobal(index);
}

// The user's input.

void GlobalPanel::onValueChanged(sorrel::toolkit::Control* control, std::int32_t value)
{
    const std::size_t n = numberOf(control);
    if (!isField(control)) {
        const G::SlideSwitchPlace& place = G::kSlideSwitches[n];
        // Only bit 0 of the index counts. An inverted switch stores the opposite, so an inverted
        // switch that is on stores 0.
        const int on = value & 1;
        setGlobal(place.setting, static_cast<float>(place.inverted ? 1 - on : on));
        return;
    }
    switch (G::kTextFields[n].shows) {
    case G::FieldShows::TuneLabel:
    case G::FieldShows::Tuning:
    case G::FieldShows::HertzLabel:
        // The field value counts hundredths of a hertz: 44010 reads as 440.10 Hz and stores 20.10
        // / 40 = 0.5025.
        setGlobal(sorrel::kGlobalMasterTune, tuneValue(value / kHundredths));
        break;
    case G::FieldShows::Offset:
        // The integer division truncates toward zero, so -125 tenths becomes -12 cents before the
        // conversion.
        setGlobal(G::kTextFields[n].setting, offsetValue(static_cast<double>(value / kTenths)));
        break;
    default:
        break;
    }
}

void GlobalPanel::onTextChanged(sorrel::toolkit::Control* control, const char* text)
{
    if (!isField(control))
        return;
    // Text that is no number changes nothing; numbers out of range are clamped.
    const std::optional<double> typed = readTypedNumber(text);
    if (!typed)
        return;
    const G::TextFieldPlace& place = G::kTextFields[numberOf(control)];
    // A typed tuning is read in hertz and a typed offset in cents.
    if (place.shows == G::FieldShows::Tuning)
        setGlobal(sorrel::kGlobalMasterTune, tuneValue(*typed));
    else if (place.shows == G::FieldShows::Offset)
        setGlobal(place.setting, offsetValue(*typed));
}

int GlobalPanel::chooseFrom(sorrel::toolkit::PopupMenu& menu, int marked, int f)
{
    // Only the item at `marked` gets a check; a mark outside the menu leaves every item unchecked.
    for (int item = 0; item < menu.getItemCount(); ++item)
        menu.checkItem(item, item == marked);
    const L::Rect& at = G::kTextFields[static_cast<std::size_t>(f)].rect;
    // While the menu is open it is registered as the open menu, so closing the window can cancel
    // it.
    editor_->menus().setOpenMenu(&menu);
    const int chosen = menu.show(at.x, at.y, editor_->getNativeWindow());
    editor_->menus().clearOpenMenu();
    return chosen;
}

bool GlobalPanel::onPreLButtonDown(sorrel::toolkit::Control* control, int, int, sorrel::toolkit::Modifiers)
{
    if (!isField(control))
        return false;
    const int f = static_cast<int>(numberOf(control));
    switch (G::kTextFields[static_cast<std::size_t>(f)].shows) {
    case G::FieldShows::ControllerName: {
        // Controller fields map to consecutive settings: field f edits kGlobalAssignController +
        // f.
        const int setting = sorrel::kGlobalAssignController + f;
        const int controller = knobPosition(editor_->globalValue(setting), kControllers);
        // A controller from 96 to 127 has no entry of its own, so "None" is marked instead.
        const int chosen =
            chooseFrom(*editor_->menus().getControllerMenu(), controller < kMenuControllers ? controller + 1 : 0, f) + 1;
        // "None" (511) keeps its low byte, 255, and so stores 1.0.
        if (chosen > 0)
            setGlobal(setting, static_cast<float>(std::clamp(chosen & 0xFF, 0, kControllers - 1)) / (kControllers - 1));
        return true;
    }
    case G::FieldShows::ScaleName: {
        const int chosen = chooseFrom(scaleMenu_, knobPosition(editor_->globalValue(sorrel::kGlobalScale), kScales), f);
        // A dismissed menu or a value out of range changes nothing.
        if (chosen >= 0 && chosen < kScales)
            setGlobal(sorrel::kGlobalScale, positionValue(chosen, kScales));
        return true;
    }
    case G::FieldShows::ScaleKey: {
        const int chosen = chooseFrom(scaleKeyMenu_, knobPosition(editor_->globalValue(sorrel::kGlobalScaleKey), kScaleKeys), f);
        if (chosen >= 0 && chosen < kScaleKeys)
            setGlobal(sorrel::kGlobalScaleKey, positionValue(chosen, kScaleKeys));
        return true;
    }
    default:
        return false;
    }
}

bool GlobalPanel::onPreLButtonDblClk(sorrel::toolkit::Control* control, int, int, sorrel::toolkit::Modifiers)
{
    if (!isField(control))
        return false;
    switch (G::kTextFields[numberOf(control)].shows) {
    case G::FieldShows::TuneLabel:
    case G::FieldShows::Tuning:
    case G::FieldShows::HertzLabel: {
        // The tuning is typed without the space the field shows before it.
        sorrel::toolkit::EditText& tuning = *fields_[kTuning];
        tuning.enterEditMode();
        tuning.getEngine().setText(format(sorrel::kGlobalMasterTune).c_str());
        tuning.getEngine().selectAll();
        return true;
    }
    case G::FieldShows::Offset:
        // The fixed scales keep their offsets.
        if (userScale())
            fields_[numberOf(control)]->enterEditMode();
        return true;
    default:
        return false;
    }
}

bool GlobalPanel::onPreMouseMove(sorrel::toolkit::Control*, int, int, sorrel::toolkit::Modifiers)
{
    // Over a control the cursor is a hand; onMouseMove sets the arrow back elsewhere.
    if (sorrel::toolkit::MouseRouter* mouse = sorrel::toolkit::MouseRouter::get())
        mouse->setCursor(kHandCursor);
    return false;
}

bool GlobalPanel::onMouseMove(sorrel::toolkit::MouseRouter* mouse, int, int, sorrel::toolkit::Modifiers)
{
    if (mouse != nullptr)
        mouse->setCursor(kArrowCursor);
    return false;
}

// The plug-in changed a setting.

void GlobalPanel::setControlFromGlobal(int index, float value)
{
    for (std::size_t s = 0; s < G::kSlideSwitches.size(); ++s) {
        const G::SlideSwitchPlace& place = G::kSlideSwitches[s];
        if (place.setting == index)
            slides_[s]->setIndex(isOn(value) != place.inverted ? 1 : 0, toolkit::Dirty::Mark);
    }
    // Both indices are worked out for any setting but used only by fields bound to it. Example: a
    // value of 0.5 gives 440 Hz and index 44000.
    const double hertz = kLowestTune + kTuneSpan * value;
    // Rounded: the stored float of 440.1 Hz reads 440.0999..., and a truncated
    // 44009 would make every later one-step drag land off the tenths.
    const auto tuneIndex = static_cast<std::int32_t>(std::lround(kHundredths * hertz));
    // A position p among the 199 offset steps gives (p - 99) tenths × 10. Example: p = 111 gives
    // 120, that is 12.0 cents.
    const auto offsetIndex = kTenths * (knobPosition(value, kOffsetSteps + 1) + kLowestOffset);
    for (std::size_t f = 0; f < G::kTextFields.size(); ++f) {
        const G::TextFieldPlace& place = G::kTextFields[f];
        if (place.setting != index)
            continue;
        sorrel::toolkit::EditText& field = *fields_[f];
        switch (place.shows) {
        case G::FieldShows::TuneLabel:
            // All three tuning fields carry the same index; only the middle one shows the
            // formatted value.
            field.setIndex(tuneIndex, toolkit::Dirty::Mark);
            field.setText("A4=", toolkit::Dirty::Mark);
            break;
        case G::FieldShows::Tuning:
            // Edit mode is cancelled so that text still being typed is replaced by the new value.
            field.cancelEditMode();
            field.setIndex(tuneIndex, toolkit::Dirty::Mark);
            field.setText((" " + format(index)).c_str(), toolkit::Dirty::Mark);
            break;
        case G::FieldShows::HertzLabel:
            field.setIndex(tuneIndex, toolkit::Dirty::Mark);
            field.setText("Hz", toolkit::Dirty::Mark);
            break;
        case G::FieldShows::Offset:
            field.cancelEditMode();
            field.setIndex(offsetIndex, toolkit::Dirty::Mark);
            field.setText(format(index).c_str(), toolkit::Dirty::Mark);
            break;
        default:
            field.setText(format(index).c_str(), toolkit::Dirty::Mark);
            break;
        }
    }
    if (index == sorrel::kGlobalScale) {
        // Only the user scales' offsets read as editable.
        const bool user = knobPosition(value, kScales) >= sorrel::kFixedScales;
        // Every field from kFirstOffset to the end is an offset field and changes font to match.
        for (std::size_t f = kFirstOffset; f < G::kTextFields.size(); ++f)
            fields_[f]->setFont(imageAt(user ? activeFont() : inactiveFont()));
    }
}

// Idle and drawing.

void GlobalPanel::idle(int)
{
    // Each field runs its own idle work first, then the controls that changed are redrawn.
    for (auto& field : fields_)
        field->onIdle();
    updateChangedControls();
}

void GlobalPanel::drawBackground()
{
    drawPicture(panelImage());
    // After the background is drawn, every control is updated so it is painted over it.
    for (sorrel::toolkit::Control* control : getControls())
        control->update(toolkit::Update::Always, toolkit::Paint::Later);
}

} // namespace sorrel::editor
