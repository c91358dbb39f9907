// cGIFImage: a 24-bit picture in memory into a complete GIF89a file image (one block of bytes)
// in a single call, compress. The colours are reduced to at most 128 palette entries by a
// partition tree over colour space (cBSPTree), every pixel is replaced by its palette index,
// the indices are coded by LZW at a fixed 9-bit code width (cLZWCompressor), packed into bytes
// (cPacker) and framed: header, logical screen descriptor with a 256-entry global colour
// table, one image descriptor, the data in sub-blocks, the trailer. No extension blocks, no
// local table, no interlacing. Palette entries that no leaf uses are zero.
//
// The screenshot compressor makes one per picture: initialize with the size, fill the pixel
// buffer (three bytes a pixel, rows from the bottom of the picture up; the third byte is red,
// the second green, the first blue), run compress as a job on the job thread pool, then read
// the output bytes. compress touches only its own object, so several may run at once; nobody
// may touch the object while its job runs. compress changes the pixel buffer in place (the
// colour reduction), so running it again gives the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class cGIFImage {
public:
  static constexpr uint32_t kMaxSize = 65535;  // the 16-bit size fields
  static constexpr uint32_t kPaletteLimit = 128;
  static constexpr uint16_t kClearCode = 256;
  static constexpr uint16_t kEndCode = 257;
  static constexpr uint16_t kFirstCode = 258;
  static constexpr uint16_t kLastCode = 511;
  static constexpr uint32_t kCodeWidth = 9;
  static constexpr uint32_t kSubBlockBytes = 255;

  // The file header: signature and version, the logical screen descriptor, the global table.
  struct sGIFHeader {
    struct sHeader {
      const char* pSignature;  // "GIF"
      uint8_t aVersion[3];     // "89a"
    };
    struct sLogicalScreenDescriptor {
      uint16_t usWidth;
      uint16_t usHeight;
      uint8_t ubPackedFields;
      uint8_t ubBackgroundColorIndex;
      uint8_t ubPixelAspectRatio;

      void setEnableGCT(bool enable);
      void setColorResolution(uint32_t bits);
      void setEnableSortGCT(bool enable);
      void setGCTSize(uint32_t entries);
      uint32_t getGCTSize() const;
    };

    sGIFHeader();
    ~sGIFHeader();
    sGIFHeader(const sGIFHeader&) = delete;
    sGIFHeader& operator=(const sGIFHeader&) = delete;

    // Frees an old global table and allocates 3 x getGCTSize() bytes.
    void createGCT();
    // 13, plus the table when there is one.
    uint32_t getBytes() const;
    void write(uint8_t* destination) const;

    sHeader header;
    sLogicalScreenDescriptor logicalScreenDescriptor;
    uint8_t* pGlobalColorTable;  // null when absent
  };

  // One image: descriptor, local table, the coded data in sub-blocks.
  struct sImage {
    struct sImageDescriptor {
      uint8_t ubSeparator;  // 0x2C
      uint16_t usLeft;
      uint16_t usTop;
      uint16_t usWidth;
      uint16_t usHeight;
      uint8_t ubPackedFields;

      void setEnableLCT(bool enable);
      void setEnableInterlace(bool enable);
      void setEnableSortLCT(bool enable);
      void setLCTSize(uint32_t entries);
      uint32_t getLCTSize() const;
    };
    struct sTableBasedImageData {
      struct sImageData {
        uint8_t ubLength;  // 1 to 255
        uint8_t* pData;    // owned
      };
      uint8_t ubLZWMinimumCodeSize;
      std::vector<sImageData*> aSubBlocks;  // each owned
      uint8_t ubBlockTerminator;            // 0
    };

    sImage();
    ~sImage();
    sImage(const sImage&) = delete;
    sImage& operator=(const sImage&) = delete;

    // Appends a sub-block holding a copy of length (1 to 255) bytes.
    void addSubBlock(const uint8_t* bytes, uint8_t length);
    // 11, plus the local table when there is one, plus 1 + length a sub-block, plus 1.
    uint32_t getBytes() const;
    // The 10 descriptor bytes, the local table, the minimum code size, the sub-blocks, the
    // terminator.
    void write(uint8_t* destination) const;

    sImageDescriptor imageDescriptor;
    uint8_t* pLocalColorTable;  // null when absent
    sTableBasedImageData tableBasedImageData;
  };

  // Codes of a fixed width into bytes, least significant bit first.
  class cPacker {
  public:
    cPacker();
    // Empties the bytes, sets the width and reserves room for width x count bits.
    void initialize(uint32_t codeWidth, uint32_t expectedCodes);
    // Appends the code's low width bits; returns the width.
    uint32_t addCode(uint32_t code);
    void destroy();
    void dump() const {}

    const std::vector<uint8_t>& getBytes() const { return aBytes; }

  private:
    uint32_t ulCodeWidth;
    std::vector<uint8_t> aBytes;
    uint32_t ulBits;
    uint32_t ulBytesPerCode;
    uint32_t ulCodeMask;
  };

  cGIFImage();
  ~cGIFImage();
  cGIFImage(const cGIFImage&) = delete;
  cGIFImage& operator=(const cGIFImage&) = delete;

  // Frees the pixel buffer and the output, stores the sizes and allocates width x height x 3
  // bytes (contents undefined), which it returns. Sizes above 65535 are refused: null, and
  // the object left empty.
  unsigned char* initialize(uint32_t width, uint32_t height);
  // Builds the GIF file image from the pixel buffer into the output bytes.
  void compress();
  void destroy();

  unsigned char* getPixelBuffer() const { return pPixelBuffer; }
  uint32_t getWidth() const { return ulWidth; }
  uint32_t getHeight() const { return ulHeight; }
  const unsigned char* getOutput() const { return pOutput; }
  uint32_t getOutputBytes() const { return ulOutputBytes; }

  // The LZW stage of compress on its own: the index map coded as runs (a clear code, one
  // cLZWCompressor run, repeated), the end code, packed 9 bits a code.
  static void compressIndexMap(const uint8_t* indices, size_t count, std::vector<uint8_t>& packed);

  // Colour conversions over words with channels in bits 16-23, 8-15 and 0-7.
  static uint32_t convRGB2YUV(uint32_t color);
  static uint32_t convYUV2RGB(uint32_t color);

  unsigned char* pPixelBuffer;
  uint32_t ulWidth;
  uint32_t ulHeight;
  unsigned char* pOutput;
  uint32_t ulOutputBytes;
};

// One node of the colour partition tree. The root is a value its user owns; every other node is
// owned by its parent. Colours are packed with the pixel's first byte in bits 0-7, the second
// in bits 8-15, the third in bits 16-23.
class cBSPTree {
public:
  cBSPTree();
  ~cBSPTree();
  cBSPTree(const cBSPTree&) = delete;
  cBSPTree& operator=(const cBSPTree&) = delete;

  // Frees children and samples; split plane 0, colour 0xFFFFFFFF, the index, a new empty
  // sample array, splittable.
  void initialize(uint32_t index);
  void addSample(uint32_t color);
  // The largest over the three channels of the sum of squared differences from the channel's
  // mean; 0 for no samples.
  static float calcVariance(const std::vector<uint32_t>* samples);
  // Builds the tree below this node from its samples, at most limit leaves, and computes every
  // leaf's colour. A node without a sample array is not changed.
  void split(uint32_t limit);
  // The leaf whose region holds the colour.
  const cBSPTree* getSpace(uint32_t color) const;
  void destroy();

  // The plane test: the colour's value in the plane's channel is at least the threshold.
  static bool isUpper(uint32_t plane, uint32_t color);

  cBSPTree* pLower;
  cBSPTree* pUpper;
  std::vector<uint32_t>* pSamples;
  uint32_t ulSplitPlane;
  uint32_t ulColor;
  uint32_t ulIndex;
  bool bSplittable;
};

// One LZW run over bytes: the codes of the longest dictionary matches until the dictionary of
// last - first strings is full.
class cLZWCompressor {
public:
  class cDictionary {
  public:
    class cString {
    public:
      cString(const uint8_t* bytes, uint32_t length);
      ~cString();
      cString(const cString&) = delete;
      cString& operator=(const cString&) = delete;

      // Replaces the bytes, keeping the block when it is large enough.
      void assign(const uint8_t* bytes, uint32_t length);

      uint8_t* pBytes;
      uint32_t ulLength;
      uint32_t ulCapacity;  // bytes of the block
    };

    cDictionary();
    ~cDictionary();
    cDictionary(const cDictionary&) = delete;
    cDictionary& operator=(const cDictionary&) = delete;

    // Empties the list (the strings' blocks kept for reuse); capacity last - first (1 when last
    // is not above first).
    void initialize(uint16_t first, uint16_t last);
    // False when full; otherwise appends a copy (an empty string for null or 0 bytes).
    bool add(const uint8_t* bytes, uint32_t count);
    // add for a string whose first count - 1 bytes are the string of code prefix (or that one
    // byte), as an LZW run adds them: the index learns it without walking the prefix again.
    bool addExtension(const uint8_t* bytes, uint32_t count, uint16_t prefix);
    // One byte: its value. Otherwise the first string of that length and bytes: first + its
    // position. False when there is none.
    bool find(const uint8_t* bytes, uint32_t count, uint16_t& code) const;
    // The code of the string that extends the string of code prefix by one byte, or -1: the
    // same string find meets, without a search (the strings a run adds are unique and each
    // one's prefix is in the dictionary or a single byte).
    int32_t findNext(uint16_t prefix, uint8_t byte) const;
    void destroy();
    // Empties the list like destroy, but keeps the strings' blocks for the next adds: an LZW
    // run after run fills the same number of strings of similar lengths.
    void recycle();
    void dump() const {}

    uint32_t getCount() const { return static_cast<uint32_t>(apStrings.size()); }
    const cString* getString(uint32_t position) const { return apStrings[position]; }

  private:
    void clearIndex();
    void indexString(const uint8_t* bytes, uint32_t count, uint16_t code);
    void indexExtension(uint16_t prefix, uint8_t byte, uint16_t code);

    cString* newString(const uint8_t* bytes, uint32_t count);

    std::vector<cString*> apStrings;
    std::vector<cString*> apSpare;  // recycled strings
    uint16_t usFirstCode;
    uint16_t usCapacity;
    // Open addressing over (prefix code, byte) -> code + 1 (0: empty slot).
    std::vector<uint32_t> aIndexKeys;
    std::vector<uint16_t> aIndexCodes;
  };

  cLZWCompressor();
  void initialize(uint16_t first, uint16_t last);
  // One run from bytes; returns the number of bytes it consumed. The codes are left in the
  // output codes.
  size_t compress(const uint8_t* bytes, size_t count);
  void destroy();

  const std::vector<uint16_t>& getCodes() const { return aCodes; }

private:
  uint16_t usFirstCode;
  uint16_t usLastCode;
  std::vector<uint16_t> aCodes;
  cDictionary dictionary;  // kept between runs for its storage; emptied at the start of each
};
