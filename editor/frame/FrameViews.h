// The editor's layers and which of them show: the panel of the current view under
// the program list, footer, tool tip and about box. Each overlay exists only while
// the window is open; the list and the about box only while they are wanted.
#pragma once

namespace sorrel::editor {

class AboutBox;
class EditorLayer;
class Footer;
class Frame;
class ProgramList;
class ToolTip;

class FrameViews {
public:
    enum View { kViewMain = 0, kViewEdit = 1, kViewGlobal = 2 };

    explicit FrameViews(Frame& frame) : frame_(frame) {}
    ~FrameViews() = default;
    FrameViews(const FrameViews&) = delete;
    FrameViews& operator=(const FrameViews&) = delete;

    // The footer and the tool tip, made when the window opens.
    void createOverlays();
    // Every layer, when the window closes; the view shown then comes back at the next opening.
    void destroyLayers();
    // The view asked for, the panel's and footer's idle work, then the overlays'.
    void idle(int elapsedMs);

    bool switchView(int view);
    void requestView(int view) { requestedView_ = view; }
    int getCurrentView() const { return currentView_; }
    int getRequestedView() const { return requestedView_; }
    EditorLayer* getPanel() const { return panel_; }
    Footer* getFooter() const { return footer_; }
    ToolTip* getToolTip() const { return toolTip_; }
    ProgramList* getProgList() const { return progList_; }
    AboutBox* getAbout() const { return about_; }

    // Program list (the write switch opens it in mode 1).
    void openProgList(int mode);
    void closeProgList();
    int getListMode() const { return listMode_; }
    int getPreviousListMode() const { return previousListMode_; }
    bool isListWanted() const { return listWanted_; }
    bool writeProgram();

    // The about box comes and goes at the next tick.
    void openAbout() { aboutWanted_ = true; }
    void closeAbout() { aboutWanted_ = false; }
    bool isAboutWanted() const { return aboutWanted_; }

private:
    void createFooter();
    void createToolTip();
    void createProgList();
    void createAbout();
    // Program list, footer, tool tip and about box above the panel, in that order.
    void raiseOverlays();
    // A button of the footer lit or dark, when there is a footer.
    void setFooterButton(int button, int index);

    Frame& frame_;
    int currentView_ = -1;
    int requestedView_ = kViewMain;
    EditorLayer* panel_ = nullptr;
    Footer* footer_ = nullptr;
    ToolTip* toolTip_ = nullptr;
    ProgramList* progList_ = nullptr;
    AboutBox* about_ = nullptr;
    bool listWanted_ = false;
    int listMode_ = -1;
    int previousListMode_ = -1;
    bool aboutWanted_ = false;
};

} // namespace sorrel::editor
