// seqTAResult's comment tables: the character rows, the scenes and the course table. The texts
// are the rivals' lines in Japanese and simplified Chinese (UTF-8).
#include "game/timeattack/SeqTAResult.h"

// ---- The comment tables ------------------------------------------------------------------------

const char seqTAResult::emptyString[] = "\xE3\x80\x80 ";
// Static, so the choice of rival outlives a single seqTAResult object. The first result after
// start takes rival 0. The course table has two scenes per rank, so 0 and 1 are the usable values:
// with slot = rank * 2 + rival, a 2 at rank 0 would land on slot 2, which belongs to rank 1.
int32_t seqTAResult::_rivalSelectIndex = 0;
// Together with _defaultCamIntPos this fixes a starting view direction. The two points must not
// coincide, or no direction could be formed from them.
const _sSerial::_sVector3d seqTAResult::_defaultCamPos = {0.0f, 0.0f, 0.0f};
// Differs from _defaultCamPos in z alone, so the line from the one to the other runs 5 units down
// the negative z axis. Moving one point without the other turns or stretches that line.
const _sSerial::_sVector3d seqTAResult::_defaultCamIntPos = {0.0f, 0.0f, -5.0f};
// Not const: it starts as false, which stands for the Japanese texts, and has to be set before
// lines are chosen for the Chinese ones to appear. The scene records hold both languages side by
// side, so a change of language needs no other table.
bool seqTAResult::_bChinese = false;
// Ends in a colon with no file name behind it, so it is a prefix and not a complete name. The
// voice entries in the tables below are written in another form, as whole ./data paths, and must
// not simply be appended to it.
const char seqTAResult::_voicePath[] = "VC:TIMEATTACK:";
// The two offsets are plain variables and not constants, so they can be changed while the program
// runs. As statics they keep such a change for the next result too; nothing in the class's field
// initialisers puts 400 back.
float seqTAResult::_sOffsetX = 400.0f;
float seqTAResult::_sOffsetY = 0.0f;

// File names are built from the scene's stem, the part number and the key. Here the stem is
// HAR00_t1_001: part 001 gives HAR00_t1_001_001_SURDEL.anm and HAR00_t1_001_001_m_SURDEL_face.shp,
// part 002 the second pair. The voice has the part number 001 and no key. There is no voice entry
// for part 002, so the one recording has to serve both parts of the motion.
const seqTAResult::sCharaRow seqTAResult::TA001_SURDEL = {"SURDEL", "./data/DEMO/TIMEATTACK/HAR00_t1_001_001_SURDEL.anm", "./data/DEMO/TIMEATTACK/HAR00_t1_001_001_m_SURDEL_face.shp", "./data/DEMO/TIMEATTACK/HAR00_t1_001_001.adc",
    "./data/DEMO/TIMEATTACK/HAR00_t1_001_002_SURDEL.anm", "./data/DEMO/TIMEATTACK/HAR00_t1_001_002_m_SURDEL_face.shp"};
// The number after t1 is the scene's grade and runs against the rank: 001 is used for rank 2, 002
// for rank 1 and 003 for rank 0. This row's 002 therefore belongs to TA002, which _defTbl lists
// under rank 1.
const seqTAResult::sCharaRow seqTAResult::TA002_SURDEL = {"SURDEL", "./data/DEMO/TIMEATTACK/HAR00_t1_002_001_SURDEL.anm", "./data/DEMO/TIMEATTACK/HAR00_t1_002_001_m_SURDEL_face.shp", "./data/DEMO/TIMEATTACK/HAR00_t1_002_001.adc",
    "./data/DEMO/TIMEATTACK/HAR00_t1_002_002_SURDEL.anm", "./data/DEMO/TIMEATTACK/HAR00_t1_002_002_m_SURDEL_face.shp"};
// The third and last row of this key. A key has three rows, one per rank, with the same key string
// and different files, so a character that is renamed or replaced must be changed in all three.
const seqTAResult::sCharaRow seqTAResult::TA003_SURDEL = {"SURDEL", "./data/DEMO/TIMEATTACK/HAR00_t1_003_001_SURDEL.anm", "./data/DEMO/TIMEATTACK/HAR00_t1_003_001_m_SURDEL_face.shp", "./data/DEMO/TIMEATTACK/HAR00_t1_003_001.adc",
    "./data/DEMO/TIMEATTACK/HAR00_t1_003_002_SURDEL.anm", "./data/DEMO/TIMEATTACK/HAR00_t1_003_002_m_SURDEL_face.shp"};
// First of two rows for one scene. t2 in the file names marks the course's second rival, index 1,
// where t1 marks index 0. The rival here is a pair, and so the scene number TA004 is shared by two
// rows that differ in their suffix.
const seqTAResult::sCharaRow seqTAResult::TA004_DUBLOT = {"DUBLOT", "./data/DEMO/TIMEATTACK/HAR00_t2_001_001_DUBLOT.anm", "./data/DEMO/TIMEATTACK/HAR00_t2_001_001_m_DUBLOT_face.shp", "./data/DEMO/TIMEATTACK/HAR00_t2_001_001.adc",
    "./data/DEMO/TIMEATTACK/HAR00_t2_001_002_DUBLOT.anm", "./data/DEMO/TIMEATTACK/HAR00_t2_001_002_m_DUBLOT_face.shp"};
// The partner of TA004_DUBLOT. Both rows name the same voice file, since the pair speaks in one
// recording; the animation and face files are separate for each character. The path stands a third
// time in the scene record TA004, and the three copies have to stay equal.
const seqTAResult::sCharaRow seqTAResult::TA004_DUBLOK = {"DUBLOK", "./data/DEMO/TIMEATTACK/HAR00_t2_001_001_DUBLOK.anm", "./data/DEMO/TIMEATTACK/HAR00_t2_001_001_m_DUBLOK_face.shp", "./data/DEMO/TIMEATTACK/HAR00_t2_001_001.adc",
    "./data/DEMO/TIMEATTACK/HAR00_t2_001_002_DUBLOK.anm", "./data/DEMO/TIMEATTACK/HAR00_t2_001_002_m_DUBLOK_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA005_DUBLOT = {"DUBLOT", "./data/DEMO/TIMEATTACK/HAR00_t2_002_001_DUBLOT.anm", "./data/DEMO/TIMEATTACK/HAR00_t2_002_001_m_DUBLOT_face.shp", "./data/DEMO/TIMEATTACK/HAR00_t2_002_001.adc",
    "./data/DEMO/TIMEATTACK/HAR00_t2_002_002_DUBLOT.anm", "./data/DEMO/TIMEATTACK/HAR00_t2_002_002_m_DUBLOT_face.shp"};
// Must keep the grade number of TA005_DUBLOT, 002. With files of another grade the two characters
// would move to different scenes while one voice plays.
const seqTAResult::sCharaRow seqTAResult::TA005_DUBLOK = {"DUBLOK", "./data/DEMO/TIMEATTACK/HAR00_t2_002_001_DUBLOK.anm", "./data/DEMO/TIMEATTACK/HAR00_t2_002_001_m_DUBLOK_face.shp", "./data/DEMO/TIMEATTACK/HAR00_t2_002_001.adc",
    "./data/DEMO/TIMEATTACK/HAR00_t2_002_002_DUBLOK.anm", "./data/DEMO/TIMEATTACK/HAR00_t2_002_002_m_DUBLOK_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA006_DUBLOT = {"DUBLOT", "./data/DEMO/TIMEATTACK/HAR00_t2_003_001_DUBLOT.anm", "./data/DEMO/TIMEATTACK/HAR00_t2_003_001_m_DUBLOT_face.shp", "./data/DEMO/TIMEATTACK/HAR00_t2_003_001.adc",
    "./data/DEMO/TIMEATTACK/HAR00_t2_003_002_DUBLOT.anm", "./data/DEMO/TIMEATTACK/HAR00_t2_003_002_m_DUBLOT_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA006_DUBLOK = {"DUBLOK", "./data/DEMO/TIMEATTACK/HAR00_t2_003_001_DUBLOK.anm", "./data/DEMO/TIMEATTACK/HAR00_t2_003_001_m_DUBLOK_face.shp", "./data/DEMO/TIMEATTACK/HAR00_t2_003_001.adc",
    "./data/DEMO/TIMEATTACK/HAR00_t2_003_002_DUBLOK.anm", "./data/DEMO/TIMEATTACK/HAR00_t2_003_002_m_DUBLOK_face.shp"};
// From here to TA012 the files begin with LIN00, the prefix of the Lindmoor scenes. The row does
// not name its course: the link is made by _defTbl alone, through the scene that points here.
const seqTAResult::sCharaRow seqTAResult::TA007_PRUNEL = {"PRUNEL", "./data/DEMO/TIMEATTACK/LIN00_t1_001_001_PRUNEL.anm", "./data/DEMO/TIMEATTACK/LIN00_t1_001_001_m_PRUNEL_face.shp", "./data/DEMO/TIMEATTACK/LIN00_t1_001_001.adc",
    "./data/DEMO/TIMEATTACK/LIN00_t1_001_002_PRUNEL.anm", "./data/DEMO/TIMEATTACK/LIN00_t1_001_002_m_PRUNEL_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA008_PRUNEL = {"PRUNEL", "./data/DEMO/TIMEATTACK/LIN00_t1_002_001_PRUNEL.anm", "./data/DEMO/TIMEATTACK/LIN00_t1_002_001_m_PRUNEL_face.shp", "./data/DEMO/TIMEATTACK/LIN00_t1_002_001.adc",
    "./data/DEMO/TIMEATTACK/LIN00_t1_002_002_PRUNEL.anm", "./data/DEMO/TIMEATTACK/LIN00_t1_002_002_m_PRUNEL_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA009_PRUNEL = {"PRUNEL", "./data/DEMO/TIMEATTACK/LIN00_t1_003_001_PRUNEL.anm", "./data/DEMO/TIMEATTACK/LIN00_t1_003_001_m_PRUNEL_face.shp", "./data/DEMO/TIMEATTACK/LIN00_t1_003_001.adc",
    "./data/DEMO/TIMEATTACK/LIN00_t1_003_002_PRUNEL.anm", "./data/DEMO/TIMEATTACK/LIN00_t1_003_002_m_PRUNEL_face.shp"};
// The second rival of the course, t2, is one character here, unlike Harrow's t2. The number of
// characters follows from the scene record and cannot be told from t1 or t2.
const seqTAResult::sCharaRow seqTAResult::TA010_HALVERN = {"HALVERN", "./data/DEMO/TIMEATTACK/LIN00_t2_001_001_HALVERN.anm", "./data/DEMO/TIMEATTACK/LIN00_t2_001_001_m_HALVERN_face.shp", "./data/DEMO/TIMEATTACK/LIN00_t2_001_001.adc",
    "./data/DEMO/TIMEATTACK/LIN00_t2_001_002_HALVERN.anm", "./data/DEMO/TIMEATTACK/LIN00_t2_001_002_m_HALVERN_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA011_HALVERN = {"HALVERN", "./data/DEMO/TIMEATTACK/LIN00_t2_002_001_HALVERN.anm", "./data/DEMO/TIMEATTACK/LIN00_t2_002_001_m_HALVERN_face.shp", "./data/DEMO/TIMEATTACK/LIN00_t2_002_001.adc",
    "./data/DEMO/TIMEATTACK/LIN00_t2_002_002_HALVERN.anm", "./data/DEMO/TIMEATTACK/LIN00_t2_002_002_m_HALVERN_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA012_HALVERN = {"HALVERN", "./data/DEMO/TIMEATTACK/LIN00_t2_003_001_HALVERN.anm", "./data/DEMO/TIMEATTACK/LIN00_t2_003_001_m_HALVERN_face.shp", "./data/DEMO/TIMEATTACK/LIN00_t2_003_001.adc",
    "./data/DEMO/TIMEATTACK/LIN00_t2_003_002_HALVERN.anm", "./data/DEMO/TIMEATTACK/LIN00_t2_003_002_m_HALVERN_face.shp"};
// The COB00 rows, TA013 to TA018, belong to the Cobalt course. Numbering goes on across courses in
// steps of six scenes, three for t1 and then three for t2, so course row c (from 0) starts at
// scene c * 6 + 1: row 2 gives 13.
const seqTAResult::sCharaRow seqTAResult::TA013_NARISE = {"NARISE", "./data/DEMO/TIMEATTACK/COB00_t1_001_001_NARISE.anm", "./data/DEMO/TIMEATTACK/COB00_t1_001_001_m_NARISE_face.shp", "./data/DEMO/TIMEATTACK/COB00_t1_001_001.adc",
    "./data/DEMO/TIMEATTACK/COB00_t1_001_002_NARISE.anm", "./data/DEMO/TIMEATTACK/COB00_t1_001_002_m_NARISE_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA014_NARISE = {"NARISE", "./data/DEMO/TIMEATTACK/COB00_t1_002_001_NARISE.anm", "./data/DEMO/TIMEATTACK/COB00_t1_002_001_m_NARISE_face.shp", "./data/DEMO/TIMEATTACK/COB00_t1_002_001.adc",
    "./data/DEMO/TIMEATTACK/COB00_t1_002_002_NARISE.anm", "./data/DEMO/TIMEATTACK/COB00_t1_002_002_m_NARISE_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA015_NARISE = {"NARISE", "./data/DEMO/TIMEATTACK/COB00_t1_003_001_NARISE.anm", "./data/DEMO/TIMEATTACK/COB00_t1_003_001_m_NARISE_face.shp", "./data/DEMO/TIMEATTACK/COB00_t1_003_001.adc",
    "./data/DEMO/TIMEATTACK/COB00_t1_003_002_NARISE.anm", "./data/DEMO/TIMEATTACK/COB00_t1_003_002_m_NARISE_face.shp"};
// The key is longer than the row's C++ name: ZENTOR_Cobalt, with the course name as its suffix,
// and the file names carry the whole key. Shortening it to ZENTOR would no longer match them.
// Since the key itself contains an underscore, it cannot be recovered from a file name by taking
// the last part between underscores.
const seqTAResult::sCharaRow seqTAResult::TA016_ZENTOR = {"ZENTOR_Cobalt", "./data/DEMO/TIMEATTACK/COB00_t2_001_001_ZENTOR_Cobalt.anm", "./data/DEMO/TIMEATTACK/COB00_t2_001_001_m_ZENTOR_Cobalt_face.shp", "./data/DEMO/TIMEATTACK/COB00_t2_001_001.adc",
    "./data/DEMO/TIMEATTACK/COB00_t2_001_002_ZENTOR_Cobalt.anm", "./data/DEMO/TIMEATTACK/COB00_t2_001_002_m_ZENTOR_Cobalt_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA017_ZENTOR = {"ZENTOR_Cobalt", "./data/DEMO/TIMEATTACK/COB00_t2_002_001_ZENTOR_Cobalt.anm", "./data/DEMO/TIMEATTACK/COB00_t2_002_001_m_ZENTOR_Cobalt_face.shp", "./data/DEMO/TIMEATTACK/COB00_t2_002_001.adc",
    "./data/DEMO/TIMEATTACK/COB00_t2_002_002_ZENTOR_Cobalt.anm", "./data/DEMO/TIMEATTACK/COB00_t2_002_002_m_ZENTOR_Cobalt_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA018_ZENTOR = {"ZENTOR_Cobalt", "./data/DEMO/TIMEATTACK/COB00_t2_003_001_ZENTOR_Cobalt.anm", "./data/DEMO/TIMEATTACK/COB00_t2_003_001_m_ZENTOR_Cobalt_face.shp", "./data/DEMO/TIMEATTACK/COB00_t2_003_001.adc",
    "./data/DEMO/TIMEATTACK/COB00_t2_003_002_ZENTOR_Cobalt.anm", "./data/DEMO/TIMEATTACK/COB00_t2_003_002_m_ZENTOR_Cobalt_face.shp"};
// Again a key with a course suffix, DRAVIK_Sable. Capitals and small letters are mixed in it and
// have to be written the same in the key and the four file names, as file systems and string
// compares may tell them apart.
const seqTAResult::sCharaRow seqTAResult::TA019_DRAVIK = {"DRAVIK_Sable", "./data/DEMO/TIMEATTACK/SAB00_t1_001_001_DRAVIK_Sable.anm", "./data/DEMO/TIMEATTACK/SAB00_t1_001_001_m_DRAVIK_Sable_face.shp", "./data/DEMO/TIMEATTACK/SAB00_t1_001_001.adc",
    "./data/DEMO/TIMEATTACK/SAB00_t1_001_002_DRAVIK_Sable.anm", "./data/DEMO/TIMEATTACK/SAB00_t1_001_002_m_DRAVIK_Sable_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA020_DRAVIK = {"DRAVIK_Sable", "./data/DEMO/TIMEATTACK/SAB00_t1_002_001_DRAVIK_Sable.anm", "./data/DEMO/TIMEATTACK/SAB00_t1_002_001_m_DRAVIK_Sable_face.shp", "./data/DEMO/TIMEATTACK/SAB00_t1_002_001.adc",
    "./data/DEMO/TIMEATTACK/SAB00_t1_002_002_DRAVIK_Sable.anm", "./data/DEMO/TIMEATTACK/SAB00_t1_002_002_m_DRAVIK_Sable_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA021_DRAVIK = {"DRAVIK_Sable", "./data/DEMO/TIMEATTACK/SAB00_t1_003_001_DRAVIK_Sable.anm", "./data/DEMO/TIMEATTACK/SAB00_t1_003_001_m_DRAVIK_Sable_face.shp", "./data/DEMO/TIMEATTACK/SAB00_t1_003_001.adc",
    "./data/DEMO/TIMEATTACK/SAB00_t1_003_002_DRAVIK_Sable.anm", "./data/DEMO/TIMEATTACK/SAB00_t1_003_002_m_DRAVIK_Sable_face.shp"};
// Both rivals of the Sable course have the suffix in their keys, whereas on Cobalt the first
// rival, NARISE, has none. The suffix is thus a property of the single key and must not be added
// by rule from the course.
const seqTAResult::sCharaRow seqTAResult::TA022_BRAVEL = {"BRAVEL_Sable", "./data/DEMO/TIMEATTACK/SAB00_t2_001_001_BRAVEL_Sable.anm", "./data/DEMO/TIMEATTACK/SAB00_t2_001_001_m_BRAVEL_Sable_face.shp", "./data/DEMO/TIMEATTACK/SAB00_t2_001_001.adc",
    "./data/DEMO/TIMEATTACK/SAB00_t2_001_002_BRAVEL_Sable.anm", "./data/DEMO/TIMEATTACK/SAB00_t2_001_002_m_BRAVEL_Sable_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA023_BRAVEL = {"BRAVEL_Sable", "./data/DEMO/TIMEATTACK/SAB00_t2_002_001_BRAVEL_Sable.anm", "./data/DEMO/TIMEATTACK/SAB00_t2_002_001_m_BRAVEL_Sable_face.shp", "./data/DEMO/TIMEATTACK/SAB00_t2_002_001.adc",
    "./data/DEMO/TIMEATTACK/SAB00_t2_002_002_BRAVEL_Sable.anm", "./data/DEMO/TIMEATTACK/SAB00_t2_002_002_m_BRAVEL_Sable_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA024_BRAVEL = {"BRAVEL_Sable", "./data/DEMO/TIMEATTACK/SAB00_t2_003_001_BRAVEL_Sable.anm", "./data/DEMO/TIMEATTACK/SAB00_t2_003_001_m_BRAVEL_Sable_face.shp", "./data/DEMO/TIMEATTACK/SAB00_t2_003_001.adc",
    "./data/DEMO/TIMEATTACK/SAB00_t2_003_002_BRAVEL_Sable.anm", "./data/DEMO/TIMEATTACK/SAB00_t2_003_002_m_BRAVEL_Sable_face.shp"};
// The TAL00 rows, TA025 to TA030, serve the Tallow course, with one character for either rival.
// The rows are constant data made of string addresses, so they are ready before any constructor of
// a static object runs.
const seqTAResult::sCharaRow seqTAResult::TA025_HARBO = {"HARBO", "./data/DEMO/TIMEATTACK/TAL00_t1_001_001_HARBO.anm", "./data/DEMO/TIMEATTACK/TAL00_t1_001_001_m_HARBO_face.shp", "./data/DEMO/TIMEATTACK/TAL00_t1_001_001.adc",
    "./data/DEMO/TIMEATTACK/TAL00_t1_001_002_HARBO.anm", "./data/DEMO/TIMEATTACK/TAL00_t1_001_002_m_HARBO_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA026_HARBO = {"HARBO", "./data/DEMO/TIMEATTACK/TAL00_t1_002_001_HARBO.anm", "./data/DEMO/TIMEATTACK/TAL00_t1_002_001_m_HARBO_face.shp", "./data/DEMO/TIMEATTACK/TAL00_t1_002_001.adc",
    "./data/DEMO/TIMEATTACK/TAL00_t1_002_002_HARBO.anm", "./data/DEMO/TIMEATTACK/TAL00_t1_002_002_m_HARBO_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA027_HARBO = {"HARBO", "./data/DEMO/TIMEATTACK/TAL00_t1_003_001_HARBO.anm", "./data/DEMO/TIMEATTACK/TAL00_t1_003_001_m_HARBO_face.shp", "./data/DEMO/TIMEATTACK/TAL00_t1_003_001.adc",
    "./data/DEMO/TIMEATTACK/TAL00_t1_003_002_HARBO.anm", "./data/DEMO/TIMEATTACK/TAL00_t1_003_002_m_HARBO_face.shp"};
// Row and scene have separate names for one number: TA028_LUNVAR is the character row, TA028 the
// scene that points to it. A new row has no effect until a scene record takes its address.
const seqTAResult::sCharaRow seqTAResult::TA028_LUNVAR = {"LUNVAR", "./data/DEMO/TIMEATTACK/TAL00_t2_001_001_LUNVAR.anm", "./data/DEMO/TIMEATTACK/TAL00_t2_001_001_m_LUNVAR_face.shp", "./data/DEMO/TIMEATTACK/TAL00_t2_001_001.adc",
    "./data/DEMO/TIMEATTACK/TAL00_t2_001_002_LUNVAR.anm", "./data/DEMO/TIMEATTACK/TAL00_t2_001_002_m_LUNVAR_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA029_LUNVAR = {"LUNVAR", "./data/DEMO/TIMEATTACK/TAL00_t2_002_001_LUNVAR.anm", "./data/DEMO/TIMEATTACK/TAL00_t2_002_001_m_LUNVAR_face.shp", "./data/DEMO/TIMEATTACK/TAL00_t2_002_001.adc",
    "./data/DEMO/TIMEATTACK/TAL00_t2_002_002_LUNVAR.anm", "./data/DEMO/TIMEATTACK/TAL00_t2_002_002_m_LUNVAR_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA030_LUNVAR = {"LUNVAR", "./data/DEMO/TIMEATTACK/TAL00_t2_003_001_LUNVAR.anm", "./data/DEMO/TIMEATTACK/TAL00_t2_003_001_m_LUNVAR_face.shp", "./data/DEMO/TIMEATTACK/TAL00_t2_003_001.adc",
    "./data/DEMO/TIMEATTACK/TAL00_t2_003_002_LUNVAR.anm", "./data/DEMO/TIMEATTACK/TAL00_t2_003_002_m_LUNVAR_face.shp"};
// The Vesper course, VES00, has a pair for both of its rivals. Its six scenes therefore need
// twelve rows, TA031 to TA036 with two each, where a course with single rivals gets by with six.
const seqTAResult::sCharaRow seqTAResult::TA031_BLUSKO = {"BLUSKO", "./data/DEMO/TIMEATTACK/VES00_t1_001_001_BLUSKO.anm", "./data/DEMO/TIMEATTACK/VES00_t1_001_001_m_BLUSKO_face.shp", "./data/DEMO/TIMEATTACK/VES00_t1_001_001.adc",
    "./data/DEMO/TIMEATTACK/VES00_t1_001_002_BLUSKO.anm", "./data/DEMO/TIMEATTACK/VES00_t1_001_002_m_BLUSKO_face.shp"};
// Shares the stem VES00_t1_001 and the voice with TA031_BLUSKO. Which of the two is character A is
// not decided here but by the order of the addresses in the scene record, where BLUSKO comes
// first.
const seqTAResult::sCharaRow seqTAResult::TA031_QUORRIN = {"QUORRIN", "./data/DEMO/TIMEATTACK/VES00_t1_001_001_QUORRIN.anm", "./data/DEMO/TIMEATTACK/VES00_t1_001_001_m_QUORRIN_face.shp", "./data/DEMO/TIMEATTACK/VES00_t1_001_001.adc",
    "./data/DEMO/TIMEATTACK/VES00_t1_001_002_QUORRIN.anm", "./data/DEMO/TIMEATTACK/VES00_t1_001_002_m_QUORRIN_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA032_BLUSKO = {"BLUSKO", "./data/DEMO/TIMEATTACK/VES00_t1_002_001_BLUSKO.anm", "./data/DEMO/TIMEATTACK/VES00_t1_002_001_m_BLUSKO_face.shp", "./data/DEMO/TIMEATTACK/VES00_t1_002_001.adc",
    "./data/DEMO/TIMEATTACK/VES00_t1_002_002_BLUSKO.anm", "./data/DEMO/TIMEATTACK/VES00_t1_002_002_m_BLUSKO_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA032_QUORRIN = {"QUORRIN", "./data/DEMO/TIMEATTACK/VES00_t1_002_001_QUORRIN.anm", "./data/DEMO/TIMEATTACK/VES00_t1_002_001_m_QUORRIN_face.shp", "./data/DEMO/TIMEATTACK/VES00_t1_002_001.adc",
    "./data/DEMO/TIMEATTACK/VES00_t1_002_002_QUORRIN.anm", "./data/DEMO/TIMEATTACK/VES00_t1_002_002_m_QUORRIN_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA033_BLUSKO = {"BLUSKO", "./data/DEMO/TIMEATTACK/VES00_t1_003_001_BLUSKO.anm", "./data/DEMO/TIMEATTACK/VES00_t1_003_001_m_BLUSKO_face.shp", "./data/DEMO/TIMEATTACK/VES00_t1_003_001.adc",
    "./data/DEMO/TIMEATTACK/VES00_t1_003_002_BLUSKO.anm", "./data/DEMO/TIMEATTACK/VES00_t1_003_002_m_BLUSKO_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA033_QUORRIN = {"QUORRIN", "./data/DEMO/TIMEATTACK/VES00_t1_003_001_QUORRIN.anm", "./data/DEMO/TIMEATTACK/VES00_t1_003_001_m_QUORRIN_face.shp", "./data/DEMO/TIMEATTACK/VES00_t1_003_001.adc",
    "./data/DEMO/TIMEATTACK/VES00_t1_003_002_QUORRIN.anm", "./data/DEMO/TIMEATTACK/VES00_t1_003_002_m_QUORRIN_face.shp"};
// The second pair of the course. Its stem differs from that of BLUSKO and QUORRIN in t2 alone, so
// a slip in that one digit would give a path of the other pair's scene with a key that does not
// belong to it.
const seqTAResult::sCharaRow seqTAResult::TA034_PENDRA = {"PENDRA", "./data/DEMO/TIMEATTACK/VES00_t2_001_001_PENDRA.anm", "./data/DEMO/TIMEATTACK/VES00_t2_001_001_m_PENDRA_face.shp", "./data/DEMO/TIMEATTACK/VES00_t2_001_001.adc",
    "./data/DEMO/TIMEATTACK/VES00_t2_001_002_PENDRA.anm", "./data/DEMO/TIMEATTACK/VES00_t2_001_002_m_PENDRA_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA034_FERROW = {"FERROW", "./data/DEMO/TIMEATTACK/VES00_t2_001_001_FERROW.anm", "./data/DEMO/TIMEATTACK/VES00_t2_001_001_m_FERROW_face.shp", "./data/DEMO/TIMEATTACK/VES00_t2_001_001.adc",
    "./data/DEMO/TIMEATTACK/VES00_t2_001_002_FERROW.anm", "./data/DEMO/TIMEATTACK/VES00_t2_001_002_m_FERROW_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA035_PENDRA = {"PENDRA", "./data/DEMO/TIMEATTACK/VES00_t2_002_001_PENDRA.anm", "./data/DEMO/TIMEATTACK/VES00_t2_002_001_m_PENDRA_face.shp", "./data/DEMO/TIMEATTACK/VES00_t2_002_001.adc",
    "./data/DEMO/TIMEATTACK/VES00_t2_002_002_PENDRA.anm", "./data/DEMO/TIMEATTACK/VES00_t2_002_002_m_PENDRA_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA035_FERROW = {"FERROW", "./data/DEMO/TIMEATTACK/VES00_t2_002_001_FERROW.anm", "./data/DEMO/TIMEATTACK/VES00_t2_002_001_m_FERROW_face.shp", "./data/DEMO/TIMEATTACK/VES00_t2_002_001.adc",
    "./data/DEMO/TIMEATTACK/VES00_t2_002_002_FERROW.anm", "./data/DEMO/TIMEATTACK/VES00_t2_002_002_m_FERROW_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA036_PENDRA = {"PENDRA", "./data/DEMO/TIMEATTACK/VES00_t2_003_001_PENDRA.anm", "./data/DEMO/TIMEATTACK/VES00_t2_003_001_m_PENDRA_face.shp", "./data/DEMO/TIMEATTACK/VES00_t2_003_001.adc",
    "./data/DEMO/TIMEATTACK/VES00_t2_003_002_PENDRA.anm", "./data/DEMO/TIMEATTACK/VES00_t2_003_002_m_PENDRA_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA036_FERROW = {"FERROW", "./data/DEMO/TIMEATTACK/VES00_t2_003_001_FERROW.anm", "./data/DEMO/TIMEATTACK/VES00_t2_003_001_m_FERROW_face.shp", "./data/DEMO/TIMEATTACK/VES00_t2_003_001.adc",
    "./data/DEMO/TIMEATTACK/VES00_t2_003_002_FERROW.anm", "./data/DEMO/TIMEATTACK/VES00_t2_003_002_m_FERROW_face.shp"};
// The prefix for the Ringwood course is RNG00 and not the first three letters of the name.
// Prefixes therefore have to be written out; cutting them from the course name would work for the
// other seven courses and fail here.
const seqTAResult::sCharaRow seqTAResult::TA037_TREVOL = {"TREVOL", "./data/DEMO/TIMEATTACK/RNG00_t1_001_001_TREVOL.anm", "./data/DEMO/TIMEATTACK/RNG00_t1_001_001_m_TREVOL_face.shp", "./data/DEMO/TIMEATTACK/RNG00_t1_001_001.adc",
    "./data/DEMO/TIMEATTACK/RNG00_t1_001_002_TREVOL.anm", "./data/DEMO/TIMEATTACK/RNG00_t1_001_002_m_TREVOL_face.shp"};
// Partner row of TA037_TREVOL. The pair is on t1 here, while Harrow has its pair on t2, so code
// must test the scene's second character for null and not the rival index.
const seqTAResult::sCharaRow seqTAResult::TA037_KRANDT = {"KRANDT", "./data/DEMO/TIMEATTACK/RNG00_t1_001_001_KRANDT.anm", "./data/DEMO/TIMEATTACK/RNG00_t1_001_001_m_KRANDT_face.shp", "./data/DEMO/TIMEATTACK/RNG00_t1_001_001.adc",
    "./data/DEMO/TIMEATTACK/RNG00_t1_001_002_KRANDT.anm", "./data/DEMO/TIMEATTACK/RNG00_t1_001_002_m_KRANDT_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA038_TREVOL = {"TREVOL", "./data/DEMO/TIMEATTACK/RNG00_t1_002_001_TREVOL.anm", "./data/DEMO/TIMEATTACK/RNG00_t1_002_001_m_TREVOL_face.shp", "./data/DEMO/TIMEATTACK/RNG00_t1_002_001.adc",
    "./data/DEMO/TIMEATTACK/RNG00_t1_002_002_TREVOL.anm", "./data/DEMO/TIMEATTACK/RNG00_t1_002_002_m_TREVOL_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA038_KRANDT = {"KRANDT", "./data/DEMO/TIMEATTACK/RNG00_t1_002_001_KRANDT.anm", "./data/DEMO/TIMEATTACK/RNG00_t1_002_001_m_KRANDT_face.shp", "./data/DEMO/TIMEATTACK/RNG00_t1_002_001.adc",
    "./data/DEMO/TIMEATTACK/RNG00_t1_002_002_KRANDT.anm", "./data/DEMO/TIMEATTACK/RNG00_t1_002_002_m_KRANDT_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA039_TREVOL = {"TREVOL", "./data/DEMO/TIMEATTACK/RNG00_t1_003_001_TREVOL.anm", "./data/DEMO/TIMEATTACK/RNG00_t1_003_001_m_TREVOL_face.shp", "./data/DEMO/TIMEATTACK/RNG00_t1_003_001.adc",
    "./data/DEMO/TIMEATTACK/RNG00_t1_003_002_TREVOL.anm", "./data/DEMO/TIMEATTACK/RNG00_t1_003_002_m_TREVOL_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA039_KRANDT = {"KRANDT", "./data/DEMO/TIMEATTACK/RNG00_t1_003_001_KRANDT.anm", "./data/DEMO/TIMEATTACK/RNG00_t1_003_001_m_KRANDT_face.shp", "./data/DEMO/TIMEATTACK/RNG00_t1_003_001.adc",
    "./data/DEMO/TIMEATTACK/RNG00_t1_003_002_KRANDT.anm", "./data/DEMO/TIMEATTACK/RNG00_t1_003_002_m_KRANDT_face.shp"};
// Ringwood's second rival is a single character, so scenes TA040 to TA042 have one row each. As
// the rival index alternates, this course can go from a two-character comment to a one-character
// one in the next result.
const seqTAResult::sCharaRow seqTAResult::TA040_GASPIN = {"GASPIN", "./data/DEMO/TIMEATTACK/RNG00_t2_001_001_GASPIN.anm", "./data/DEMO/TIMEATTACK/RNG00_t2_001_001_m_GASPIN_face.shp", "./data/DEMO/TIMEATTACK/RNG00_t2_001_001.adc",
    "./data/DEMO/TIMEATTACK/RNG00_t2_001_002_GASPIN.anm", "./data/DEMO/TIMEATTACK/RNG00_t2_001_002_m_GASPIN_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA041_GASPIN = {"GASPIN", "./data/DEMO/TIMEATTACK/RNG00_t2_002_001_GASPIN.anm", "./data/DEMO/TIMEATTACK/RNG00_t2_002_001_m_GASPIN_face.shp", "./data/DEMO/TIMEATTACK/RNG00_t2_002_001.adc",
    "./data/DEMO/TIMEATTACK/RNG00_t2_002_002_GASPIN.anm", "./data/DEMO/TIMEATTACK/RNG00_t2_002_002_m_GASPIN_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA042_GASPIN = {"GASPIN", "./data/DEMO/TIMEATTACK/RNG00_t2_003_001_GASPIN.anm", "./data/DEMO/TIMEATTACK/RNG00_t2_003_001_m_GASPIN_face.shp", "./data/DEMO/TIMEATTACK/RNG00_t2_003_001.adc",
    "./data/DEMO/TIMEATTACK/RNG00_t2_003_002_GASPIN.anm", "./data/DEMO/TIMEATTACK/RNG00_t2_003_002_m_GASPIN_face.shp"};
// The KES00 rows belong to the last course row, Kestrel. OZMAR_Kestrel is the last of the four
// keys with a course suffix, after ZENTOR_Cobalt, DRAVIK_Sable and BRAVEL_Sable.
const seqTAResult::sCharaRow seqTAResult::TA043_OZMAR = {"OZMAR_Kestrel", "./data/DEMO/TIMEATTACK/KES00_t1_001_001_OZMAR_Kestrel.anm", "./data/DEMO/TIMEATTACK/KES00_t1_001_001_m_OZMAR_Kestrel_face.shp", "./data/DEMO/TIMEATTACK/KES00_t1_001_001.adc",
    "./data/DEMO/TIMEATTACK/KES00_t1_001_002_OZMAR_Kestrel.anm", "./data/DEMO/TIMEATTACK/KES00_t1_001_002_m_OZMAR_Kestrel_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA044_OZMAR = {"OZMAR_Kestrel", "./data/DEMO/TIMEATTACK/KES00_t1_002_001_OZMAR_Kestrel.anm", "./data/DEMO/TIMEATTACK/KES00_t1_002_001_m_OZMAR_Kestrel_face.shp", "./data/DEMO/TIMEATTACK/KES00_t1_002_001.adc",
    "./data/DEMO/TIMEATTACK/KES00_t1_002_002_OZMAR_Kestrel.anm", "./data/DEMO/TIMEATTACK/KES00_t1_002_002_m_OZMAR_Kestrel_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA045_OZMAR = {"OZMAR_Kestrel", "./data/DEMO/TIMEATTACK/KES00_t1_003_001_OZMAR_Kestrel.anm", "./data/DEMO/TIMEATTACK/KES00_t1_003_001_m_OZMAR_Kestrel_face.shp", "./data/DEMO/TIMEATTACK/KES00_t1_003_001.adc",
    "./data/DEMO/TIMEATTACK/KES00_t1_003_002_OZMAR_Kestrel.anm", "./data/DEMO/TIMEATTACK/KES00_t1_003_002_m_OZMAR_Kestrel_face.shp"};
// The last key. Twenty keys with three rows each make the 60 rows: 36 scenes with one character
// and 12 with two give 36 + 24 = 60.
const seqTAResult::sCharaRow seqTAResult::TA046_CORTAIN = {"CORTAIN", "./data/DEMO/TIMEATTACK/KES00_t2_001_001_CORTAIN.anm", "./data/DEMO/TIMEATTACK/KES00_t2_001_001_m_CORTAIN_face.shp", "./data/DEMO/TIMEATTACK/KES00_t2_001_001.adc",
    "./data/DEMO/TIMEATTACK/KES00_t2_001_002_CORTAIN.anm", "./data/DEMO/TIMEATTACK/KES00_t2_001_002_m_CORTAIN_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA047_CORTAIN = {"CORTAIN", "./data/DEMO/TIMEATTACK/KES00_t2_002_001_CORTAIN.anm", "./data/DEMO/TIMEATTACK/KES00_t2_002_001_m_CORTAIN_face.shp", "./data/DEMO/TIMEATTACK/KES00_t2_002_001.adc",
    "./data/DEMO/TIMEATTACK/KES00_t2_002_002_CORTAIN.anm", "./data/DEMO/TIMEATTACK/KES00_t2_002_002_m_CORTAIN_face.shp"};
const seqTAResult::sCharaRow seqTAResult::TA048_CORTAIN = {"CORTAIN", "./data/DEMO/TIMEATTACK/KES00_t2_003_001_CORTAIN.anm", "./data/DEMO/TIMEATTACK/KES00_t2_003_001_m_CORTAIN_face.shp", "./data/DEMO/TIMEATTACK/KES00_t2_003_001.adc",
    "./data/DEMO/TIMEATTACK/KES00_t2_003_002_CORTAIN.anm", "./data/DEMO/TIMEATTACK/KES00_t2_003_002_m_CORTAIN_face.shp"};

const seqTAResult::sSceneDef seqTAResult::TA001 = {&TA001_SURDEL, nullptr, "./data/DEMO/TIMEATTACK/HAR00_t1_001_001.adc",
    {{"まだまだだな。", "コースをもっと体で覚えてこい。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"还差得远呢。", "再多熟悉一下赛道吧。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
// The voice path repeats the one in the row TA002_SURDEL; a change to one must be made in the
// other. The texts are UTF-8, so a character here takes three bytes: the seven characters of the
// first line of TA001 need 21 bytes and the closing zero, which matters for any buffer sized in
// characters.
const seqTAResult::sSceneDef seqTAResult::TA002 = {&TA002_SURDEL, nullptr, "./data/DEMO/TIMEATTACK/HAR00_t1_002_001.adc",
    {{"悪くないタイムだ。", "だが、まだ削れるはずだ。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"成绩还不错。", "不过还能再快一些。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
// The praising text of grade 003, which _defTbl places under rank 0. The wording goes with the
// grade and not with the character: the 16 scenes of a grade repeat the same two opening lines, so
// a correction to the text has to be made in 16 records and in both languages.
const seqTAResult::sSceneDef seqTAResult::TA003 = {&TA003_SURDEL, nullptr, "./data/DEMO/TIMEATTACK/HAR00_t1_003_001.adc",
    {{"見事な走りだ。", "このタイムなら文句はない。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"漂亮的驾驶。", "这个成绩无可挑剔。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA004 = {&TA004_DUBLOT, &TA004_DUBLOK, "./data/DEMO/TIMEATTACK/HAR00_t2_001_001.adc",
    {{"まだまだだな。", "コースをもっと体で覚えてこい。"}, {"焦らずいきましょう。", emptyString}, {emptyString, emptyString}},
    {{"还差得远呢。", "再多熟悉一下赛道吧。"}, {"别着急，慢慢来。", emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA005 = {&TA005_DUBLOT, &TA005_DUBLOK, "./data/DEMO/TIMEATTACK/HAR00_t2_002_001.adc",
    {{"悪くないタイムだ。", "だが、まだ削れるはずだ。"}, {"あと少しで届きそうね。", emptyString}, {emptyString, emptyString}},
    {{"成绩还不错。", "不过还能再快一些。"}, {"就差一点了。", emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA006 = {&TA006_DUBLOT, &TA006_DUBLOK, "./data/DEMO/TIMEATTACK/HAR00_t2_003_001.adc",
    {{"見事な走りだ。", "このタイムなら文句はない。"}, {"ふふ、次の勝負が楽しみね。", emptyString}, {emptyString, emptyString}},
    {{"漂亮的驾驶。", "这个成绩无可挑剔。"}, {"呵呵，期待下一次较量。", emptyString}, {emptyString, emptyString}}};
// The pointers in a record lead to static rows and string literals. Nothing here is owned or
// freed, and a text pointer taken from a scene stays valid after the result sequence is gone.
const seqTAResult::sSceneDef seqTAResult::TA007 = {&TA007_PRUNEL, nullptr, "./data/DEMO/TIMEATTACK/LIN00_t1_001_001.adc",
    {{"まだまだだな。", "コースをもっと体で覚えてこい。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"还差得远呢。", "再多熟悉一下赛道吧。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA008 = {&TA008_PRUNEL, nullptr, "./data/DEMO/TIMEATTACK/LIN00_t1_002_001.adc",
    {{"悪くないタイムだ。", "だが、まだ削れるはずだ。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"成绩还不错。", "不过还能再快一些。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA009 = {&TA009_PRUNEL, nullptr, "./data/DEMO/TIMEATTACK/LIN00_t1_003_001.adc",
    {{"見事な走りだ。", "このタイムなら文句はない。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"漂亮的驾驶。", "这个成绩无可挑剔。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
// Scenes are numbered by rival first and grade second: TA007 to TA009 are t1, TA010 to TA012 are
// t2. _defTbl orders by rank first, so a scene number cannot be used as a slot in the course row.
const seqTAResult::sSceneDef seqTAResult::TA010 = {&TA010_HALVERN, nullptr, "./data/DEMO/TIMEATTACK/LIN00_t2_001_001.adc",
    {{"まだまだだな。", "コースをもっと体で覚えてこい。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"还差得远呢。", "再多熟悉一下赛道吧。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA011 = {&TA011_HALVERN, nullptr, "./data/DEMO/TIMEATTACK/LIN00_t2_002_001.adc",
    {{"悪くないタイムだ。", "だが、まだ削れるはずだ。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"成绩还不错。", "不过还能再快一些。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA012 = {&TA012_HALVERN, nullptr, "./data/DEMO/TIMEATTACK/LIN00_t2_003_001.adc",
    {{"見事な走りだ。", "このタイムなら文句はない。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"漂亮的驾驶。", "这个成绩无可挑剔。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
// Number, row and voice stem go together: TA013 points to TA013_NARISE and to
// COB00_t1_001_001.adc. When a record is copied for a new scene, all three have to be changed,
// because a row of another scene would compile just as well.
const seqTAResult::sSceneDef seqTAResult::TA013 = {&TA013_NARISE, nullptr, "./data/DEMO/TIMEATTACK/COB00_t1_001_001.adc",
    {{"まだまだだな。", "コースをもっと体で覚えてこい。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"还差得远呢。", "再多熟悉一下赛道吧。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA014 = {&TA014_NARISE, nullptr, "./data/DEMO/TIMEATTACK/COB00_t1_002_001.adc",
    {{"悪くないタイムだ。", "だが、まだ削れるはずだ。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"成绩还不错。", "不过还能再快一些。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA015 = {&TA015_NARISE, nullptr, "./data/DEMO/TIMEATTACK/COB00_t1_003_001.adc",
    {{"見事な走りだ。", "このタイムなら文句はない。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"漂亮的驾驶。", "这个成绩无可挑剔。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
// With b null the text goes to balloon 0, whichever voice line plays. The swap of balloons 1 and 2
// concerns scenes with two characters, so an empty first line in a record like this one would not
// move the text to another balloon.
const seqTAResult::sSceneDef seqTAResult::TA016 = {&TA016_ZENTOR, nullptr, "./data/DEMO/TIMEATTACK/COB00_t2_001_001.adc",
    {{"まだまだだな。", "コースをもっと体で覚えてこい。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"还差得远呢。", "再多熟悉一下赛道吧。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA017 = {&TA017_ZENTOR, nullptr, "./data/DEMO/TIMEATTACK/COB00_t2_002_001.adc",
    {{"悪くないタイムだ。", "だが、まだ削れるはずだ。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"成绩还不错。", "不过还能再快一些。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA018 = {&TA018_ZENTOR, nullptr, "./data/DEMO/TIMEATTACK/COB00_t2_003_001.adc",
    {{"見事な走りだ。", "このタイムなら文句はない。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"漂亮的驾驶。", "这个成绩无可挑剔。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
// The row's suffix DRAVIK is the short C++ name; the key DRAVIK_Sable is reached through the
// pointer. The scene holds no key of its own.
const seqTAResult::sSceneDef seqTAResult::TA019 = {&TA019_DRAVIK, nullptr, "./data/DEMO/TIMEATTACK/SAB00_t1_001_001.adc",
    {{"まだまだだな。", "コースをもっと体で覚えてこい。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"还差得远呢。", "再多熟悉一下赛道吧。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA020 = {&TA020_DRAVIK, nullptr, "./data/DEMO/TIMEATTACK/SAB00_t1_002_001.adc",
    {{"悪くないタイムだ。", "だが、まだ削れるはずだ。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"成绩还不错。", "不过还能再快一些。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA021 = {&TA021_DRAVIK, nullptr, "./data/DEMO/TIMEATTACK/SAB00_t1_003_001.adc",
    {{"見事な走りだ。", "このタイムなら文句はない。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"漂亮的驾驶。", "这个成绩无可挑剔。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA022 = {&TA022_BRAVEL, nullptr, "./data/DEMO/TIMEATTACK/SAB00_t2_001_001.adc",
    {{"まだまだだな。", "コースをもっと体で覚えてこい。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"还差得远呢。", "再多熟悉一下赛道吧。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA023 = {&TA023_BRAVEL, nullptr, "./data/DEMO/TIMEATTACK/SAB00_t2_002_001.adc",
    {{"悪くないタイムだ。", "だが、まだ削れるはずだ。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"成绩还不错。", "不过还能再快一些。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA024 = {&TA024_BRAVEL, nullptr, "./data/DEMO/TIMEATTACK/SAB00_t2_003_001.adc",
    {{"見事な走りだ。", "このタイムなら文句はない。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"漂亮的驾驶。", "这个成绩无可挑剔。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA025 = {&TA025_HARBO, nullptr, "./data/DEMO/TIMEATTACK/TAL00_t1_001_001.adc",
    {{"まだまだだな。", "コースをもっと体で覚えてこい。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"还差得远呢。", "再多熟悉一下赛道吧。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA026 = {&TA026_HARBO, nullptr, "./data/DEMO/TIMEATTACK/TAL00_t1_002_001.adc",
    {{"悪くないタイムだ。", "だが、まだ削れるはずだ。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"成绩还不错。", "不过还能再快一些。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA027 = {&TA027_HARBO, nullptr, "./data/DEMO/TIMEATTACK/TAL00_t1_003_001.adc",
    {{"見事な走りだ。", "このタイムなら文句はない。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"漂亮的驾驶。", "这个成绩无可挑剔。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA028 = {&TA028_LUNVAR, nullptr, "./data/DEMO/TIMEATTACK/TAL00_t2_001_001.adc",
    {{"まだまだだな。", "コースをもっと体で覚えてこい。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"还差得远呢。", "再多熟悉一下赛道吧。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA029 = {&TA029_LUNVAR, nullptr, "./data/DEMO/TIMEATTACK/TAL00_t2_002_001.adc",
    {{"悪くないタイムだ。", "だが、まだ削れるはずだ。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"成绩还不错。", "不过还能再快一些。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA030 = {&TA030_LUNVAR, nullptr, "./data/DEMO/TIMEATTACK/TAL00_t2_003_001.adc",
    {{"見事な走りだ。", "このタイムなら文句はない。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"漂亮的驾驶。", "这个成绩无可挑剔。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
// A is BLUSKO and b is QUORRIN. Swapping the two addresses would change which one is handled as
// character A, while the texts and their balloons would stay as they are, since those depend on
// the voice line number.
const seqTAResult::sSceneDef seqTAResult::TA031 = {&TA031_BLUSKO, &TA031_QUORRIN, "./data/DEMO/TIMEATTACK/VES00_t1_001_001.adc",
    {{"まだまだだな。", "コースをもっと体で覚えてこい。"}, {"焦らずいきましょう。", emptyString}, {emptyString, emptyString}},
    {{"还差得远呢。", "再多熟悉一下赛道吧。"}, {"别着急，慢慢来。", emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA032 = {&TA032_BLUSKO, &TA032_QUORRIN, "./data/DEMO/TIMEATTACK/VES00_t1_002_001.adc",
    {{"悪くないタイムだ。", "だが、まだ削れるはずだ。"}, {"あと少しで届きそうね。", emptyString}, {emptyString, emptyString}},
    {{"成绩还不错。", "不过还能再快一些。"}, {"就差一点了。", emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA033 = {&TA033_BLUSKO, &TA033_QUORRIN, "./data/DEMO/TIMEATTACK/VES00_t1_003_001.adc",
    {{emptyString, emptyString}, {"見事な走りだ。", "このタイムなら文句はない。"}, {"ふふ、次の勝負が楽しみね。", emptyString}},
    {{emptyString, emptyString}, {"漂亮的驾驶。", "这个成绩无可挑剔。"}, {"呵呵，期待下一次较量。", emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA034 = {&TA034_PENDRA, &TA034_FERROW, "./data/DEMO/TIMEATTACK/VES00_t2_001_001.adc",
    {{"まだまだだな。", "コースをもっと体で覚えてこい。"}, {"焦らずいきましょう。", emptyString}, {emptyString, emptyString}},
    {{"还差得远呢。", "再多熟悉一下赛道吧。"}, {"别着急，慢慢来。", emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA035 = {&TA035_PENDRA, &TA035_FERROW, "./data/DEMO/TIMEATTACK/VES00_t2_002_001.adc",
    {{"悪くないタイムだ。", "だが、まだ削れるはずだ。"}, {"あと少しで届きそうね。", emptyString}, {emptyString, emptyString}},
    {{"成绩还不错。", "不过还能再快一些。"}, {"就差一点了。", emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA036 = {&TA036_PENDRA, &TA036_FERROW, "./data/DEMO/TIMEATTACK/VES00_t2_003_001.adc",
    {{"見事な走りだ。", "このタイムなら文句はない。"}, {"ふふ、次の勝負が楽しみね。", emptyString}, {emptyString, emptyString}},
    {{"漂亮的驾驶。", "这个成绩无可挑剔。"}, {"呵呵，期待下一次较量。", emptyString}, {emptyString, emptyString}}};
// The reply for grade 001 is the same in the four pair scenes TA004, TA031, TA034 and TA037.
// Grades 002 and 003 have replies of their own, again shared by four scenes each.
const seqTAResult::sSceneDef seqTAResult::TA037 = {&TA037_TREVOL, &TA037_KRANDT, "./data/DEMO/TIMEATTACK/RNG00_t1_001_001.adc",
    {{"まだまだだな。", "コースをもっと体で覚えてこい。"}, {"焦らずいきましょう。", emptyString}, {emptyString, emptyString}},
    {{"还差得远呢。", "再多熟悉一下赛道吧。"}, {"别着急，慢慢来。", emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA038 = {&TA038_TREVOL, &TA038_KRANDT, "./data/DEMO/TIMEATTACK/RNG00_t1_002_001.adc",
    {{"悪くないタイムだ。", "だが、まだ削れるはずだ。"}, {"あと少しで届きそうね。", emptyString}, {emptyString, emptyString}},
    {{"成绩还不错。", "不过还能再快一些。"}, {"就差一点了。", emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA039 = {&TA039_TREVOL, &TA039_KRANDT, "./data/DEMO/TIMEATTACK/RNG00_t1_003_001.adc",
    {{"見事な走りだ。", "このタイムなら文句はない。"}, {"ふふ、次の勝負が楽しみね。", emptyString}, {emptyString, emptyString}},
    {{"漂亮的驾驶。", "这个成绩无可挑剔。"}, {"呵呵，期待下一次较量。", emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA040 = {&TA040_GASPIN, nullptr, "./data/DEMO/TIMEATTACK/RNG00_t2_001_001.adc",
    {{"まだまだだな。", "コースをもっと体で覚えてこい。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"还差得远呢。", "再多熟悉一下赛道吧。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA041 = {&TA041_GASPIN, nullptr, "./data/DEMO/TIMEATTACK/RNG00_t2_002_001.adc",
    {{"悪くないタイムだ。", "だが、まだ削れるはずだ。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"成绩还不错。", "不过还能再快一些。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA042 = {&TA042_GASPIN, nullptr, "./data/DEMO/TIMEATTACK/RNG00_t2_003_001.adc",
    {{"見事な走りだ。", "このタイムなら文句はない。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"漂亮的驾驶。", "这个成绩无可挑剔。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
// The voice file name has no key in it, so the suffix of OZMAR_Kestrel appears in the row's
// animation and face names but not in this path.
const seqTAResult::sSceneDef seqTAResult::TA043 = {&TA043_OZMAR, nullptr, "./data/DEMO/TIMEATTACK/KES00_t1_001_001.adc",
    {{"まだまだだな。", "コースをもっと体で覚えてこい。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"还差得远呢。", "再多熟悉一下赛道吧。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA044 = {&TA044_OZMAR, nullptr, "./data/DEMO/TIMEATTACK/KES00_t1_002_001.adc",
    {{"悪くないタイムだ。", "だが、まだ削れるはずだ。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"成绩还不错。", "不过还能再快一些。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA045 = {&TA045_OZMAR, nullptr, "./data/DEMO/TIMEATTACK/KES00_t1_003_001.adc",
    {{"見事な走りだ。", "このタイムなら文句はない。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"漂亮的驾驶。", "这个成绩无可挑剔。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
// The last three scenes complete the 48: eight courses with two rivals and three grades each. A
// further course needs six scenes, their rows, the declarations in the class and a higher
// kCourseRows.
const seqTAResult::sSceneDef seqTAResult::TA046 = {&TA046_CORTAIN, nullptr, "./data/DEMO/TIMEATTACK/KES00_t2_001_001.adc",
    {{"まだまだだな。", "コースをもっと体で覚えてこい。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"还差得远呢。", "再多熟悉一下赛道吧。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA047 = {&TA047_CORTAIN, nullptr, "./data/DEMO/TIMEATTACK/KES00_t2_002_001.adc",
    {{"悪くないタイムだ。", "だが、まだ削れるはずだ。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"成绩还不错。", "不过还能再快一些。"}, {emptyString, emptyString}, {emptyString, emptyString}}};
const seqTAResult::sSceneDef seqTAResult::TA048 = {&TA048_CORTAIN, nullptr, "./data/DEMO/TIMEATTACK/KES00_t2_003_001.adc",
    {{"見事な走りだ。", "このタイムなら文句はない。"}, {emptyString, emptyString}, {emptyString, emptyString}},
    {{"漂亮的驾驶。", "这个成绩无可挑剔。"}, {emptyString, emptyString}, {emptyString, emptyString}}};

// Slots run rank 0 rival 0, rank 0 rival 1, rank 1 rival 0 and so on, so slot = rank * 2 + rival.
// Ringwood with rank 1 and rival 1 gives 1 * 2 + 1 = 3, which is TA041. As the best rank comes
// first, the grades run down from 003 to 001. All six slots must be filled. More rows than
// kCourseRows do not compile, but fewer would leave a row with a null name and null scenes.
const seqTAResult::sCourseRow seqTAResult::_defTbl[kCourseRows] = {
    {"Harrow", {&TA003, &TA006, &TA002, &TA005, &TA001, &TA004}},
    {"Lindmoor", {&TA009, &TA012, &TA008, &TA011, &TA007, &TA010}},
    {"Cobalt", {&TA015, &TA018, &TA014, &TA017, &TA013, &TA016}},
    {"Sable", {&TA021, &TA024, &TA020, &TA023, &TA019, &TA022}},
    {"Tallow", {&TA027, &TA030, &TA026, &TA029, &TA025, &TA028}},
    {"Vesper", {&TA033, &TA036, &TA032, &TA035, &TA031, &TA034}},
    {"Ringwood", {&TA039, &TA042, &TA038, &TA041, &TA037, &TA040}},
    {"Kestrel", {&TA045, &TA048, &TA044, &TA047, &TA043, &TA046}},
};
