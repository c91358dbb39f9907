// cRepCapTester: the "screenshot" panel of the replay-camera editor. With a ghost loaded and a
// replay-camera set open, "capture" takes one still per camera: the moment the ghost's followed
// car reaches the camera's begin position, a scene camera posed from the replay camera there,
// and the game's photo captor rendering course, ghost cars and effects into a texture. The
// stills appear as thumbnails (landscape ones caph00, caph01, ..., portrait ones capv00, ...);
// the selected one is shown large under the game's caption overlay, "open" leaves an empty
// file named after it, and "gif" compresses it to "comp.gif" with the photo compressor.
//
// The name "open" uses comes from a camera file: only a plain name in the working directory
// is accepted (see isPlainFileName); any other name creates nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class cButtonUI;
class cCarModel;
class cCheckBoxUI;
class cCourse;
class cGhostResource;
class cLayeredTextureUI;
class cSSCaptor;
class cTabUI;
class cTextureSelectorUI;
namespace LibRepCam {
class cExecutor;
}
namespace _sSerial {
class _sTexture;
}

class cRepCapTester {
public:
  static constexpr const char* kLandscapeCaption = "./data/SCREENSHOT/ScreenShotText_H04.tga";
  static constexpr const char* kPortraitCaption = "./data/SCREENSHOT/ScreenShotText_V04.tga";
  static constexpr const char* kGifName = "comp.gif";
  static constexpr uint32_t kStillWidth = 320;
  static constexpr uint32_t kStillHeight = 240;
  static constexpr uint32_t kPollMicroseconds = 1000;

  // Textures of one size, created through the renderer and owned.
  class cTextureSet {
  public:
    static constexpr size_t kNameMax = 32;

    cTextureSet();
    ~cTextureSet();
    cTextureSet(const cTextureSet&) = delete;
    cTextureSet& operator=(const cTextureSet&) = delete;

    void initialize(unsigned long width, unsigned long height, const char* name);
    // Grows (new textures named "%s%02u" from the base name and their index) or shrinks the set.
    void setTextureNumber(unsigned int count);
    _sSerial::_sTexture* getTexture(unsigned long index) const { return vecTexture[index]; }
    uint32_t getTextureNumber() const { return static_cast<uint32_t>(vecTexture.size()); }
    uint32_t getWidth() const { return ulWidth; }
    uint32_t getHeight() const { return ulHeight; }
    const std::string& getName() const { return strName; }
    void destroy();

  private:
    std::vector<_sSerial::_sTexture*> vecTexture;
    uint32_t ulWidth = 0;
    uint32_t ulHeight = 0;
    std::string strName;
  };

  cRepCapTester();
  ~cRepCapTester();
  cRepCapTester(const cRepCapTester&) = delete;
  cRepCapTester& operator=(const cRepCapTester&) = delete;

  void initialize(cCourse* course);
  void setResource(cGhostResource* ghost, std::vector<cCarModel*>& models);
  void update(LibRepCam::cExecutor* executor);
  bool isInCapturing() const;
  // False in a frame in which the captor renders a still.
  bool draw();
  void destroy();
  // A new RGBA8 texture holding a 32-bit TGA image of exactly width x height x 4 pixel bytes,
  // or null (a missing, short or other image).
  static _sSerial::_sTexture* createFromFile(const char* path);
  // The file name "open" makes for a still's name: the name itself when it holds ".dds", else
  // with ".dds" appended; empty when the name is not a plain name of the working directory
  // (empty, holding "/" or "\", or "." or "..").
  static std::string openFileName(const std::string& stillName);
  static bool isPlainFileName(const std::string& name);

  // ---- what the editor and the tests reach ----
  cSSCaptor* getCaptor() const { return pCaptor; }
  cTabUI* getPanel() const { return pPanel; }
  cButtonUI* getCaptureButton() const { return pCapture; }
  cButtonUI* getOpenButton() const { return pOpen; }
  cButtonUI* getGifButton() const { return pGif; }
  cCheckBoxUI* getCaptionBox() const { return pCaption; }
  cTextureSelectorUI* getSelector() const { return pSelector; }
  cLayeredTextureUI* getView() const { return pView; }
  _sSerial::_sTexture* getLandscapeCaption() const { return pCaptionH; }
  _sSerial::_sTexture* getPortraitCaption() const { return pCaptionV; }
  cTextureSet* getLandscapeSet() const { return pSetH; }
  cTextureSet* getPortraitSet() const { return pSetV; }
  cGhostResource* getGhost() const { return pGhost; }
  const std::vector<cCarModel*>& getCarModels() const { return vecModels; }
  // The shots queued by the last capture.
  uint32_t getQueuedShots() const { return ulQueued; }

private:
  void buildPanel();
  void capture(LibRepCam::cExecutor* executor);
  void writeGif(_sSerial::_sTexture* texture);

  cCourse* pCourse = nullptr;
  cSSCaptor* pCaptor = nullptr;
  cGhostResource* pGhost = nullptr;
  std::vector<cCarModel*> vecModels;
  cTabUI* pPanel = nullptr;
  cButtonUI* pCapture = nullptr;
  cButtonUI* pOpen = nullptr;
  cButtonUI* pGif = nullptr;
  cCheckBoxUI* pCaption = nullptr;
  cTextureSelectorUI* pSelector = nullptr;
  cLayeredTextureUI* pView = nullptr;
  _sSerial::_sTexture* pCaptionH = nullptr;
  _sSerial::_sTexture* pCaptionV = nullptr;
  cTextureSet* pSetH = nullptr;
  cTextureSet* pSetV = nullptr;
  uint32_t ulQueued = 0;
};
