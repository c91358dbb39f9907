// cDemoViewerController: the demo viewer's cut list, a small "demo" tab on the renderer
// debugger's top control. It lists the cut files of the demo archive (paths
// "<19-character folder and pack prefix><cut name>.dcc", the name 16 characters), a "LOAD" button
// that asks for the selected cut and a course button that switches the course on and off. While
// it lives the renderer writes alpha and depth in its main pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class cButtonUI;
class cListBoxUI;
class cTabUI;

class cDemoViewerController {
public:
  static constexpr uint32_t kNameMax = 4096;
  static constexpr size_t kNameSize = 256;
  static constexpr size_t kPrefixLength = 19;
  static constexpr size_t kCutNameLength = 16;

  cDemoViewerController();
  virtual ~cDemoViewerController();
  cDemoViewerController(const cDemoViewerController&) = delete;
  cDemoViewerController& operator=(const cDemoViewerController&) = delete;

  // Builds the tab and fills the list from the demo archive's file list.
  virtual void initialize();
  virtual void destroy();
  virtual void update() {}
  virtual void draw() {}
  // "LOAD" released this frame.
  virtual bool isOnButtonLoad() const;
  // The course button released this frame; its text then names the next click's action.
  virtual bool isOnButtonCourse();
  // The selected cut's name ("" with an empty list), at most size - 1 characters.
  virtual void getCutName(char* out, size_t size) const;

  // The list items from `count` archive paths: each path holding ".dcc" at 35 to 38 gives the
  // (at most 16) characters from 19; at most kNameMax names. Paths may be null.
  void fill(const char* const* paths, uint32_t count);

  cTabUI* getTab() const { return pTab; }
  cListBoxUI* getList() const { return pList; }
  cButtonUI* getLoadButton() const { return pLoad; }
  cButtonUI* getCourseButton() const { return pCourse; }
  uint32_t getNameCount() const { return static_cast<uint32_t>(vecName.size()); }

private:
  void build();

  cTabUI* pTab = nullptr;
  cListBoxUI* pList = nullptr;
  cButtonUI* pLoad = nullptr;
  cButtonUI* pCourse = nullptr;
  std::vector<std::string> vecName;
  bool bFileList = false;
};
