#!/usr/bin/env bash
# tools/mkdata.sh <build dir> <data dir>: writes the project's own default data tree, every file
# the program reads, with the project's own writers from <build dir> (the programs of the target
# vantor-data, which ./run.sh builds). Files already there are kept unless they are older than
# the writer that makes them.
#
#   FONT/fix_pc_k.dfz   the debug-text overlay font: every Shift-JIS character at 16-pixel cells,
#                       from IPA Gothic (fonts-ipafont-gothic)
#   FONT/TORVGOTHIC.22.FON, FONT/TORVGOTHIC.38.FON  the card face's bitmap fonts (glyphs 22 and
#                       38 dots high over the card's Shift-JIS range), from IPA Gothic (mkfon)
#   FONT/FiT_FONT/sticker_*.fit  the six team-sticker outline fonts (a FiT face and five FiT1K
#                       faces of stroke glyphs drawn by code: ASCII, kana, signs, a few kanji; mkfit)
#   AVATAR/man_256_fix_bis_full.avt, AVATAR/wmn_256_fix_bis_full.avt, MYFRAME/myfout.dat  the
#                       avatar items of both body types and the my-frames, and the frame
#                       calendars MYFRAME/myfout_2009.txt, _2010.txt, _2011.txt (mkavatar)
#   TEAMSTICKER/*.txt   a few team sticker descriptions in the developer viewer's text form
#                       (copied from tools/stickers), rival_*.txt those of the story's rival
#                       teams, which the start presentations' sticker sheet is drawn from
#   TEST/vyntFont_dummy.dfo  a small ASCII font database (DejaVu Sans) for the 2D layer's tests
#                       (both fonts' glyph pages are scene databases, named after the files)
#   ../shader/Cg/{inc,vs,ps}/  the default shader sources (tools/mkshaders), beside <data dir>:
#                       the engine reads them below $ZUVO_DIR, the directory that holds both
#   V5SHADER/           the shader drivers' and the post effects' programs (mkgameshaders):
#                       sources, the drivers' includes and every compiled file a driver or the
#                       post effects load, dated 2 s after its sources; written again as a whole
#                       when any file is missing or not newer than mkgameshaders, so the engine
#                       never finds one stale
#   TEST/quad.zfo, TEST/quad.zfz  the test scene database "quad": one textured square
#   TEST/quad_lit.zfo, TEST/quad_lit.zfz  "quad_lit": the square with normals, lit and textured
#   TEST/VIEWER/COURSE/{day,ngt}_{dry,ran}/{course,sky,carRefCourse,carRefCourseSky,roadRefCourse,
#                       roadRefCourseSky,diffuse}.zfo, default_shader_config.kbo  the developer course
#                       viewer's test scene for each time of day and weather: the circuit's
#                       scenery, sky and reflection models and diffuse map (mkscenedb), its shader
#                       configurations (mkgamedata)
#   RENDERER/{morphmap,diffuse,dummyLight,UVOffset,drawline}.zfo  the game renderer's own
#                       textures: the reflection warp table, the default diffuse map, the black
#                       light map, the UV-scroll noise and the edge stroke (mkscenedb --renderer)
#   RENDERER/cube.zfo   the visibility build's cube of edge 1 on the origin (mkscenedb --cube)
#   primitive/{teapot,torus}.zfo  the model viewer's small lit test models (mkscenedb --primitive)
#   SPRITEBG/Common_coin_credit_m.zfo, SPRITEBG/C_Common_coin_credit_m_R8A.zfo  the credit
#                       display's texture sheets of both editions (mkscenedb)
#   VELOSTRA/Resource/K_ENDING/staffroll.zfo  the staff roll's title, line strips and logos
#                       (mkscenedb --staffroll)
#   GAME/NGWORD_FULL.txt, GAME/NGWORD_PARTIAL.txt  the bad-word lists of the name entry
#                       (placeholder words, Shift-JIS, normalised form), from mkngword
#   CAR/info_csv/, CAR/eng_info_csv/  the car tables (parts makers, car makers, their cars and
#                       each car's six tables with utf8_jp_/utf8_cn_ twins), from mkgamedata
#   COURSE/COURSE_DATA.ini and its utf8_jp_/utf8_cn_ twins  the course table (mkgamedata)
#   COURSE/Ringwood/{collision.bin,path/center.path,record.path,side_l.path,side_r.path,corner.bin,
#                       light.bin}, PATH/Ringwood_B.dat, PATH/Ringwood_F.dat  the small lap circuit
#                       (road collision, paths, corners, lights, both reference paths) of the
#                       course writer (mkgamedata); PATH/Ringwood_B_04.dat  the recording of the
#                       rival who races it (mkgamedata)
#   COURSE/Ringwood/<environment>/model.zfo, lowest.zfo  the circuit's scenery in two level-of-detail
#                       pieces for every environment the course table names (mkscenedb --course),
#                       the circuit's road drawn in segments from its collision mesh (asphalt,
#                       shoulders, gutters, edge lines, low walls), one object of race-only scenery in draw group 3 (the rival talks hide it);
#                       no visibility tables are shipped: the first start builds them
#   COURSE/Ringwood/<environment>/tree.zfo, gallery.zfo  the circuit's roadside trees and
#                       spectators (mkscenedb --trees, --gallery)
#   COURSE/Ringwood/{tree0,tree1,cull_tree,gallery0,gallery1,gallery2}.path, model_index.txt,
#                       model_index_reverse.txt  their vertex paths and the model blocks along the
#                       centre path, ascending and (reverse running) descending (mkgamedata)
#   COURSE/Ringwood/navi.zfo, CAR/NaviIcon.zfo  the circuit's mini-map top view and the
#                       mini-map's icon sheet (mkscenedb --navimap, --navi-icon)
#   COURSE/<course>/<environment>/model.zfo.<course>_{day,ngt}_{dry,rgn}.lm  every road's
#                       baked luminance of every time and weather (beside the first
#                       environment's model for one the table does not give), one colour per
#                       road vertex: the bake's view from above each vertex, computed by
#                       mkscenedb --luminance, so that no course load bakes it
#   COURSE/<course>/ of the six other courses (every course but the display stage): the same
#                       files as the circuit's, over a closed road of the course's own layout
#                       (coursewriter::courseLayout: a mountain pass, a moor, a ridge, a lake
#                       road, a city loop, a gorge), run once from start to goal; its scenery
#                       pieces (mkscenedb --course-road COURSE 0|1), trees and galleries in each
#                       of its environments, its mini-map top view round its road (mkscenedb
#                       --navimap-road COURSE), sky, reflection, mountain models and diffuse map,
#                       PATH/<course>_B.dat, _F.dat and its replay-camera sets (mkgamedata)
#   COURSE/<course>/select.zfo  the course-select model of every course the course table names
#                       one for (mkscenedb --select)
#   COURSE/Ringwood/{sky,specular,specular_sky,mirrored,mirrored_sky,mountain,diffuse}.zfo  the
#                       circuit's sky, car- and road-reflection, mountain models and diffuse map,
#                       named by every environment (mkscenedb --course-extra NAME, --renderer diffuse)
#   COURSE/Ringwood/camera/ringwood_{replay,ending,goal,ss,select}_cam_{f,r}.kbo  the circuit's
#                       replay-camera sets of both directions along its centre path (mkgamedata)
#   EFFECT/ParticleConfig.kbo, EFFECT/ParticleConfigSS.kbo  the particle configuration of the race
#                       effects and of the photo captor: the built-in defaults (mkgamedata)
#   GHOST/{Harrow_FDD,Lindmoor_BDN,Cobalt_FWD,Sable_FDN,Tallow_BWN,Vesper_FDD,Ringwood_FDN,Harrow_BWD}.gst
#                       the eight default replay ghosts under the race's replay-table names, two
#                       cars each driven on the circuit at 60 frames a second (mkgamedata, with
#                       the ghost writer of tools/ghostwriter)
#   GAME/RIVAL_DATA.ini, GAME/RIVALSPEC_DATA.ini and the twins  the rival tables (mkgamedata)
#   GAME/GAME_SETTING_EXP.ini  the game setting table (mkgamedata)
#   GAME/EVENT_NAME_TABLE.ini (Shift-JIS), GAME/utf8_jp_EVENT_NAME_TABLE.ini and
#                       GAME/utf8_cn_EVENT_NAME_TABLE.ini (UTF-8)  the event name tables (mkgamedata)
#   ../vantor.ini       the cabinet's settings file of the run folder beside <data dir>: the
#                       cabinet's 1360 x 768 window at frame interval 1 (mkgamedata, only when
#                       there is none or it is the 800 x 600 file earlier writers left; one the
#                       operator edited is kept)
#   ../renderer.ini     the renderer's settings file beside it: every frame buffer family and
#                       shader switch at its default (mkgamedata, only when there is none)
#   CAR/ARV_KITE/, CAR/BRN_HOUND/, CAR/DRM_ASH/, CAR/DRM_BIRCH/  the cars' models (the first
#                       two and the developer tools' two of maker 3; then every other car of the
#                       car table, for car select and the garage): texture.zfo, one <part>.zfo per
#                       tabled part with a model (tire_FL.zfo and tire_FR.zfo for the tyre), the
#                       lamp anchors' body.ini and lamp_pod.ini; the second car 1.15 times as large
#                       (mkscenedb --cars)
#   CAR/LIGHT/LightCone{Yellow,Blue}{Dry,Rain}.zfo, CAR/NUMBER_PLATE/LicensePlateLight.zfo  the
#                       head-lamp cones and the plate light every car shares (mkscenedb --cars)
#   CAR/SHOP_MODEL/TUNING/TUNE_BG.zfo and <tuning part>.zfo  the tuning shop's parts-window
#                       backdrop and one model per tuning part of the car tables (mkscenedb --cars)
#   CAR/{CarShadow,MirroredCar,SpecularCar,BoringCube}.zfo, CAR/LIGHT/LightMap{Blue,Yellow}.zfo,
#                       CAR/COLOR/<colour>.zfo, CAR/EVENT_STICKER/cmn_eventST_<sticker>_{W,B}__tz.zfo
#                       the car model's shared files: shadow, reflection, specular model, borer
#                       cube, headlight maps, a paint database per colour and the stickers of the
#                       parts makers in both shades (mkscenedb --car-extras; colours and stickers
#                       as the car tables of mkgamedata name them)
#   CAR.xaf, COURSE.xaf  the CAR and COURSE folders packed as archives (mkxaf); the course
#                       archive also holds TEST/VIEWER/COURSE, the course viewer's test scene
#   SOUND/kvz/*.kbo, SOUND/vynt5.kbo, SOUND/vynt5.afs  the sound banks (cue-sheet object files
#                       and the sound kit's images with their sounds), the ADX archive of tunes
#                       and voices, from mksound, every sound made by code (about 3 MB in all)
#   ADVERTISE/movie50_c.sfd, ADVERTISE/movie50_j.sfd  the attract movies (sound kit's movie form,
#                       with the attract tune as their sound track)
#   ../cabinet-state/cardunit/stocker/  the card unit's stocker: 20 unissued cards, written by
#                       viderozeruz the first time (the cabinet state folder is
#                       $VANTOR_CABINET_DIR when set, relative to the run folder beside <data dir>)
#   ../cabinet-state/cardunit/cards/card-5a00000N.vcard  eight sample player cards to insert
#                       (current, offline, previous version, predecessor edition, interim, used
#                       up), their records written with the card-record unit (mkcards); a card
#                       already there is the player's and is kept
#   ../cabinet-state/eeprom.bin  the EEPROM's operator record of a stand-alone cabinet (no server
#                       box, seat 0), written by mkcabinet when none is there yet (or, named on the
#                       standard error stream, when the one there fails its check); the SRAM's
#                       file is left to the game
#   ../cabinet-state/gameserver.keys  the game servers' key file: ten fresh RSA-512 key sets and
#                       hash constants, owner-only, written by mkgamekeys the first time (the
#                       network setting VANTOR_NET_KEY_TABLE names another file); never committed
#   TEST/quad_lit_spin.plu, TEST/quad_lit_spin_full.plu  the lit square's turn about Z as an
#                       animation database, in the compact and the full form (mkanimation)
#   TEST/RIVAL_SCENE_Rookie.plu  the character viewer's test motion of the first character: a
#                       nod of the head (mkanimation)
#   ../sticker.txt      the car viewer's team sticker description (tools/stickers/team_blue.txt)
#   CHARACTER/CHARACTER_DATA.ini, CHARACTER/<rival>/{<rival>.zfo,<rival>.edg,<rival>_idle.plu},
#                       CHARACTER/chr_shadow.zfo, CHARACTER/EdgeTransparency.dat  the driver
#                       characters, one per rival of the rival table: body, outline and idle nod,
#                       the shared ground shadow and the outline transparency (mkcharacter);
#                       CHARACTER.xaf  the folder packed as an archive (mkxaf)
#   ADVERTISE/CLIP_LIST.ini, ADVERTISE/circuit_day.mix, ADVERTISE/circuit_night.mix,
#                       ADVERTISE/circuit_car1.bin, ADVERTISE/circuit_car2.bin,
#                       ADVERTISE/circuit_camera.bin  the demo clips on the circuit: their list,
#                       scripts, car clips and camera clip (mkadvertise, tools/clipwriter)
#   DEMO/DEMO_DATA.ini, DEMO/DEMO.xaf, DEMO/scenario/, DEMO/CAPTION/, DEMO/MLG/, DEMO/COMMON/,
#                       VELOSTRA/Resource/RAC_K_020/RAC_K_020_rival_balloon.zfo  the cut scenes:
#                       the profile, each story rival's pack (its scenes 1B to 3L) packed as an
#                       archive (mkxaf), its compiled scenario script, captions and race line
#                       files, the shared cut-scene resources and the race balloon (mkdemo);
#                       each cut's balloon file DEMO/<pack>/<box>_<cut>.bln (the rival's words
#                       of the scene, wrapped to the talk balloon), the extra model
#                       DEMO/EXTRA/prop.zfo, the versus banner's panels in
#                       VELOSTRA/Resource/K100/ (mkdemo) and the balloon font
#                       DEMO/COMMON/balloon_font.dfo (mkfontdb) of the characters the balloons
#                       use, with their list (mkdemo --balloon-chars) beside it in .dfo.chars
#   TEST/VELOSTRA/kit_demo.velx, TEST/VELOSTRA/kit_demo.velq  the 2D kit's demo screen: its
#                       resource pack (the four-colour sheet, the lit square, its spin, a text
#                       table and a camera) and its trunk data of three squares (mkvelostra)
#   EFFECT/RaceLight.kbo  the race lighter's spot-light configuration: its defaults (mkgamedata)
#   COURSE/Ringwood/bird.path  the circuit's bird points, a crow group and a kite group (mkgamedata)
#   COURSE/Ringwood/{side_l,side_r}_ptcl.pa4, COURSE/Ringwood/lamps.path  the road edges the
#                       roadside particles keep to, and the roadside lamps of the night
#                       environments (glare colour and size) (mkgamedata)
#   EFFECT/{Particle,Wayside,LightGlare,crow,kite}.zfo, DEMO/{char_rain_drop_m,eff_raindrop_ripple_m}.zfo,
#                       TEST/SoftEffect/Tx_eff_road_slipmark_m.zfo  the race effects' textures and
#                       models: particle, debris and glare sheets, the flapping crow and kite, the
#                       rain streak, the road ripple and the tyre trail (mkscenedb --effects)
#   EFFECT/RAC020_start_countdown_lm.zfo, EFFECT/RAC000_notice_time_extended_m.zfo  the
#                       countdown's four count images and the time-extended notice with its
#                       flash (mkscenedb --effects)
#   SCREENSHOT/ScreenShotText_{V04,H04}.tga  the screenshot caption overlays, portrait and
#                       landscape (mkgamedata)
#   TEST/VELOSTRA/velm_kit_particles.velx, .velq  the kit's particle modules' screen: a spark
#                       sheet, a small model, its turn and a 3D camera, and a trunk of the four
#                       particle modules (mkvelostra)
#   TEST/VELOSTRA/velm_draw_basic.velx, .velq  the game draw modules' screen: a pack of numbered
#                       cells, three shapes and three solid textures, and five trunks of the
#                       primitive, mask, shadow, align, blend, model, switch and parameter
#                       modules (mkvelostra)
#   TEST/VELOSTRA/velm_kit_effects.velx, .velq  the kit's effect modules' screen: a ribbon
#                       sheet, a small model, a text table and a 3D camera, and a trunk of the
#                       tail, belts, lines, lightning, texture screen and text modules (mkvelostra)
#   TEST/VELOSTRA/velm_motion.velx, .velq  the game motion modules' screen: the draw pack with the
#                       kit's four-rectangle sheet and a camera, and nine trunks of cursors, fades,
#                       soft moves, a UV track, a shadowed grid, saved and loaded matrices,
#                       billboards and fixed values (mkvelostra)
#   TEST/VELOSTRA/velm_material.velx, .velq  the game material modules' screen: the motion pack
#                       with a white texture, a streak and a 4 x 4 cell sheet, and three trunks of
#                       brightness, alpha and colour modules, colour by direction, drops and
#                       ripples under a camera (mkvelostra)
#   TEST/VELOSTRA/velm_particles.velx, .velq  the game particle emitters' screen: the material
#                       pack and one trunk of sparks on the cell sheet, a model emitter, bouncing
#                       confetti, a line-density trail and a ramped glitter system (mkvelostra)
#   TEST/VELOSTRA/velm_draw_text.velx, .velq  the counter and text modules' screen: the cell
#                       sheet as a digit sheet and a text table of ASCII, Japanese and Chinese
#                       texts, and two trunks of counters and texts (mkvelostra)
#   VELOSTRA/INI/{init_velostra_okd,Common_global_fade_m}.velx, .velq, VELOSTRA/JP/*.velx, .velq,
#                       VELOSTRA/CH/C_*.velx, .velq  the 2D layer's screens, one declarative
#                       table each (mkvelostra); VELOSTRA.xaf the same folder as an archive (mkxaf)
#   FONT/FiT_FONT/ipagp.ttf, ipag.ttf, FONT/DroidSansFallbackFull.ttf  the 2D layer's outline
#                       fonts: links to IPA Gothic (fonts-ipafont-gothic) and the simplified
#                       Chinese face of fonts-droid-fallback
#   TEST/VELOSTRA/velm_draw_layer.velx, .velq  the list, copy and layer draw modules' screen: a
#                       pack of a 256 x 64 sheet of numbered cells and four solid textures, and
#                       three trunks of lists, copies and layer stacks (mkvelostra)
#   MANIFEST.txt        the data tree's list, written last: every file's path below <data dir>
#                       and every archive member's ("<archive>:<member>") with its size and CRC-32,
#                       which the program checks the road collisions, paths, 2D screens and sound
#                       banks against as it reads them (mkmanifest); a file listed before that no
#                       writer wrote again in this run keeps its entry
set -euo pipefail
build=$1
data=$2
# The writers are the target vantor-data's (a writer joins it with vantor_data_writer(<name>)
# beside its add_executable); the build lists their files in vantor-data-writers.txt.
writers="$build/vantor-data-writers.txt"
[ -f "$writers" ] || { echo "mkdata: $writers is missing: configure $build and build the target vantor-data first" >&2; exit 1; }
writer() { # <target name>: the built writer's path
  local path
  path=$(awk -F '\t' -v name="$1" '$1 == name { print $2 }' "$writers")
  if [ -z "$path" ]; then
    echo "mkdata: $1 is not a writer of the target vantor-data: add vantor_data_writer($1) beside its add_executable" >&2
    exit 1
  fi
  [ -x "$path" ] || { echo "mkdata: $path is missing: build the target vantor-data first" >&2; exit 1; }
  printf '%s\n' "$path"
}
mkfontdb=$(writer mkfontdb)
mkngword=$(writer mkngword)
mkshaders=$(writer mkshaders)
mkgameshaders=$(writer mkgameshaders)
mkscenedb=$(writer mkscenedb)
mkgamedata=$(writer mkgamedata)
mkfon=$(writer mkfon)
mkfit=$(writer mkfit)
mkavatar=$(writer mkavatar)
mkxaf=$(writer mkxaf)
mksound=$(writer mksound)
viderozeruz=$(writer viderozeruz)
mkgamekeys=$(writer mkgamekeys)
mkcards=$(writer mkcards)
mkcabinet=$(writer mkcabinet)
mkmanifest=$(writer mkmanifest)
# The run's start, for the data tree's list written last: a file listed before that no writer
# touches in this run keeps its entry, so that a file damaged on the disc since stays refused.
# A run that stops before its end leaves the mark, and the next counts from the earlier start.
mkdir -p "$data"
[ -f "$data/.MANIFEST.start" ] || : > "$data/.MANIFEST.start"
gothic=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
sans=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
[ -f "$gothic" ] || gothic=/usr/share/fonts/truetype/fonts-japanese-gothic.ttf

mkdir -p "$data/FONT"
out="$data/FONT/fix_pc_k.dfz"
if [ ! -f "$out" ] || [ "$mkfontdb" -nt "$out" ]; then
  # Written under a temporary name of the same extension, so a half-written file never stands.
  "$mkfontdb" --quiet --size 12 --sjis --name fix_pc_k "$gothic" "$data/FONT/.fix_pc_k.tmp.dfz"
  mv "$data/FONT/.fix_pc_k.tmp.dfz" "$out"
fi

for h in 22 38; do
  out="$data/FONT/TORVGOTHIC.$h.FON"
  if [ ! -f "$out" ] || [ "$mkfon" -nt "$out" ]; then
    "$mkfon" "$gothic" "$h" "$out"
  fi
done

# The six are written together (each under a temporary name first) when one is missing or
# older than the writer.
stale=0
for f in light display1 display2 display3 square round; do
  out="$data/FONT/FiT_FONT/sticker_$f.fit"
  if [ ! -f "$out" ] || [ "$mkfit" -nt "$out" ]; then stale=1; fi
done
if [ "$stale" = 1 ]; then "$mkfit" "$data"; fi

if [ ! -f "$data/MYFRAME/myfout.dat" ] || [ ! -f "$data/MYFRAME/myfout_2011.txt" ] || [ "$mkavatar" -nt "$data/MYFRAME/myfout.dat" ]; then
  "$mkavatar" "$data"
fi

mkdir -p "$data/TEAMSTICKER"
for f in "$(dirname "$0")"/stickers/*.txt; do
  out="$data/TEAMSTICKER/$(basename "$f")"
  if [ ! -f "$out" ] || [ "$f" -nt "$out" ]; then cp "$f" "$out"; fi
done
# The car viewer's team sticker, in the run folder beside <data dir>.
out="$data/../sticker.txt"
if [ ! -f "$out" ]; then cp "$(dirname "$0")/stickers/team_blue.txt" "$out"; fi

mkdir -p "$data/TEST"
out="$data/TEST/vyntFont_dummy.dfo"
if [ ! -f "$out" ] || [ "$mkfontdb" -nt "$out" ]; then
  "$mkfontdb" --quiet --size 12 --chars 20-7E --name vyntFont_dummy "$sans" "$data/TEST/.vyntFont_dummy.tmp.dfo"
  mv "$data/TEST/.vyntFont_dummy.tmp.dfo" "$out"
fi

# The cut-scene balloons' bitmap font: ASCII and the characters of the tree's balloons (the
# list mkdemo gives, kept beside the font: a font of another list is made again).
mkdir -p "$data/DEMO/COMMON"
out="$data/DEMO/COMMON/balloon_font.dfo"
balloon_chars=$("$(writer mkdemo)" --balloon-chars)
if [ ! -f "$out" ] || [ "$mkfontdb" -nt "$out" ] || [ "$(cat "$out.chars" 2>/dev/null)" != "$balloon_chars" ]; then
  "$mkfontdb" --quiet --size 24 --chars "$balloon_chars" --name balloon_font "$gothic" \
    "$data/DEMO/COMMON/.balloon_font.tmp.dfo"
  mv "$data/DEMO/COMMON/.balloon_font.tmp.dfo" "$out"
  printf '%s\n' "$balloon_chars" > "$out.chars"
fi

# The shader sources are rewritten when the writer is newer than them; the engine's ".asm_gl"
# caches beside them then go stale by their times and are made again.
base=$(dirname "$data")
if [ ! -f "$base/shader/Cg/inc/zirn_shd_base.cg" ] || [ "$mkshaders" -nt "$base/shader/Cg/inc/zirn_shd_base.cg" ]; then
  "$mkshaders" "$base"
fi
# The drivers' programs: the compiled files must stay newer than their sources, so the folder is
# made again as a whole rather than file by file.
shaders="$data/V5SHADER"
if [ ! -d "$shaders" ] || [ -z "$(ls -A "$shaders")" ] ||
   [ -n "$(find "$shaders" -type f ! -newer "$mkgameshaders" -print -quit)" ]; then
  rm -rf "$shaders"
  "$mkgameshaders" "$data"
fi
for form in zfo zfz; do
  out="$data/TEST/quad.$form"
  if [ ! -f "$out" ] || [ "$mkscenedb" -nt "$out" ]; then
    "$mkscenedb" "$data/TEST/.quad.tmp.$form"
    mv "$data/TEST/.quad.tmp.$form" "$out"
  fi
  out="$data/TEST/quad_lit.$form"
  if [ ! -f "$out" ] || [ "$mkscenedb" -nt "$out" ]; then
    "$mkscenedb" --lit "$data/TEST/.quad_lit.tmp.$form"
    mv "$data/TEST/.quad_lit.tmp.$form" "$out"
  fi
done

mkdir -p "$data/RENDERER"
for name in morphmap diffuse dummyLight UVOffset drawline; do
  out="$data/RENDERER/$name.zfo"
  if [ ! -f "$out" ] || [ "$mkscenedb" -nt "$out" ]; then
    "$mkscenedb" --renderer "$name" "$data/RENDERER/.$name.tmp.zfo"
    mv "$data/RENDERER/.$name.tmp.zfo" "$out"
  fi
done

out="$data/RENDERER/cube.zfo"
if [ ! -f "$out" ] || [ "$mkscenedb" -nt "$out" ]; then
  "$mkscenedb" --cube "$data/RENDERER/.cube.tmp.zfo"
  mv "$data/RENDERER/.cube.tmp.zfo" "$out"
fi

# The model viewer's primitive test models.
mkdir -p "$data/primitive"
for name in teapot torus; do
  out="$data/primitive/$name.zfo"
  if [ ! -f "$out" ] || [ "$mkscenedb" -nt "$out" ]; then
    "$mkscenedb" --primitive "$name" "$data/primitive/.$name.tmp.zfo"
    mv "$data/primitive/.$name.tmp.zfo" "$out"
  fi
done

mkdir -p "$data/SPRITEBG"
for sheet in Common_coin_credit_m:--credit C_Common_coin_credit_m_R8A:--credit-chinese; do
  name=${sheet%%:*}
  out="$data/SPRITEBG/$name.zfo"
  if [ ! -f "$out" ] || [ "$mkscenedb" -nt "$out" ]; then
    "$mkscenedb" "${sheet#*:}" "$data/SPRITEBG/.$name.tmp.zfo"
    mv "$data/SPRITEBG/.$name.tmp.zfo" "$out"
  fi
done

mkdir -p "$data/GAME"
if [ ! -f "$data/GAME/NGWORD_FULL.txt" ] || [ ! -f "$data/GAME/NGWORD_PARTIAL.txt" ] ||
   [ "$mkngword" -nt "$data/GAME/NGWORD_FULL.txt" ] || [ "$mkngword" -nt "$data/GAME/NGWORD_PARTIAL.txt" ]; then
  "$mkngword" "$data/GAME"
fi

# The game tables, then the archives of the folders they fill. The archives are made again
# whenever the tables were, or a writer is newer than an archive.
if [ ! -f "$data/GAME/RIVAL_DATA.ini" ] || [ "$mkgamedata" -nt "$data/GAME/RIVAL_DATA.ini" ] ||
   [ ! -f "$data/GAME/GAME_SETTING_EXP.ini" ] || [ ! -f "$data/GAME/EVENT_NAME_TABLE.ini" ] ||
   [ ! -f "$base/vantor.ini" ] || [ ! -f "$base/renderer.ini" ] || [ ! -f "$data/GHOST/Harrow_BWD.gst" ] ||
   [ ! -f "$data/EFFECT/ParticleConfigSS.kbo" ] || [ ! -f "$data/TEST/VIEWER/COURSE/ngt_ran/default_shader_config.kbo" ] ||
   [ ! -f "$data/EFFECT/RaceLight.kbo" ] || [ ! -f "$data/COURSE/Ringwood/bird.path" ] ||
   [ ! -f "$data/COURSE/Ringwood/side_l_ptcl.pa4" ] || [ ! -f "$data/COURSE/Ringwood/lamps.path" ] ||
   [ ! -f "$data/SCREENSHOT/ScreenShotText_V04.tga" ] || [ ! -f "$data/COURSE/Harrow/collision.bin" ]; then
  "$mkgamedata" "$data"
fi
# The road's baked luminance of every time and weather beside the model the course loads for it:
# <course dir> <course>. An environment the course table does not give loads the first one's
# files, so its file lies beside that model. The course model reads it while the course loads
# instead of baking it (mkscenedb --luminance). The bake sees the same scenery in either
# weather, so the second file of a time is a copy of the first one written here.
luminance() {
  local env dir time weather out baked_day="" baked_ngt="" baked
  for env in Day_Dry Day_Rain Night_Dry Night_Rain; do
    dir="$1/$env"
    [ -f "$dir/tone.peo" ] || dir="$1/Day_Dry"
    [ -f "$dir/model.zfo" ] || continue
    case "$env" in Night_*) time=ngt ;; *) time=day ;; esac
    case "$env" in *_Rain) weather=rgn ;; *) weather=dry ;; esac
    out="$dir/model.zfo.$2_${time}_${weather}.lm"
    if [ ! -f "$out" ] || [ "$mkscenedb" -nt "$out" ] || [ "$1/collision.bin" -nt "$out" ]; then
      baked=baked_$time
      if [ -n "${!baked}" ]; then
        cp "${!baked}" "$dir/.lm.tmp"
      else
        "$mkscenedb" --luminance "$time" "$dir/.lm.tmp" "$2"
      fi
      mv "$dir/.lm.tmp" "$out"
      printf -v "$baked" '%s' "$out"
      pieces_written=1
    fi
  done
}
# The circuit's scenery pieces beside each of its environments' tone files.
pieces_written=0
for tone in "$data"/COURSE/Ringwood/*/tone.peo; do
  [ -f "$tone" ] || continue
  dir=$(dirname "$tone")
  for piece in 0:model 1:lowest; do
    out="$dir/${piece#*:}.zfo"
    if [ ! -f "$out" ] || [ "$mkscenedb" -nt "$out" ]; then
      "$mkscenedb" --course "${piece%%:*}" "$dir/.${piece#*:}.tmp.zfo"
      mv "$dir/.${piece#*:}.tmp.zfo" "$out"
      pieces_written=1
    fi
  done
  for piece in trees:tree gallery:gallery; do
    out="$dir/${piece#*:}.zfo"
    if [ ! -f "$out" ] || [ "$mkscenedb" -nt "$out" ]; then
      "$mkscenedb" "--${piece%%:*}" "$dir/.${piece#*:}.tmp.zfo"
      mv "$dir/.${piece#*:}.tmp.zfo" "$out"
      pieces_written=1
    fi
  done
done
luminance "$data/COURSE/Ringwood" Ringwood
# Every other course with a road (its collision file, mkgamedata's): its scenery pieces over
# its own road, trees and galleries beside each of its environments' tone files (written once,
# copied to the other environments), its mini-map top view round its road, and its sky,
# reflection and mountain models and diffuse map.
for road in "$data"/COURSE/*/collision.bin; do
  course=$(basename "$(dirname "$road")")
  [ "$course" != Ringwood ] || continue
  first=
  for tone in "$data/COURSE/$course"/*/tone.peo; do
    [ -f "$tone" ] || continue
    dir=$(dirname "$tone")
    for piece in "--course-road $course 0:model" "--course-road $course 1:lowest" "--trees:tree" "--gallery:gallery"; do
      out="$dir/${piece##*:}.zfo"
      if [ ! -f "$out" ] || [ "$mkscenedb" -nt "$out" ] || [ "$road" -nt "$out" ]; then
        if [ -n "$first" ]; then
          cp "$first/${piece##*:}.zfo" "$dir/.${piece##*:}.tmp.zfo"
        else
          # shellcheck disable=SC2086  # the option and its arguments are words
          "$mkscenedb" ${piece%:*} "$dir/.${piece##*:}.tmp.zfo"
        fi
        mv "$dir/.${piece##*:}.tmp.zfo" "$out"
        pieces_written=1
      fi
    done
    [ -n "$first" ] || first=$dir
  done
  for extra in "--navimap-road $course:navi" "--course-extra sky:sky" "--course-extra specular:specular" \
               "--course-extra specular_sky:specular_sky" "--course-extra mirrored:mirrored" \
               "--course-extra mirrored_sky:mirrored_sky" "--course-extra mountain:mountain" "--renderer diffuse:diffuse"; do
    out="$data/COURSE/$course/${extra##*:}.zfo"
    if [ ! -f "$out" ] || [ "$mkscenedb" -nt "$out" ] || [ "$road" -nt "$out" ]; then
      # shellcheck disable=SC2086  # the option and its argument are two words
      "$mkscenedb" ${extra%:*} "$data/COURSE/$course/.extra.tmp.zfo"
      mv "$data/COURSE/$course/.extra.tmp.zfo" "$out"
      pieces_written=1
    fi
  done
  luminance "$data/COURSE/$course" "$course"
done
# The display stage "Selector": a turntable floor in each of its environments, one backdrop.
for tone in "$data"/COURSE/Selector/*/tone.peo; do
  [ -f "$tone" ] || continue
  out="$(dirname "$tone")/model.zfo"
  if [ ! -f "$out" ] || [ "$mkscenedb" -nt "$out" ]; then
    "$mkscenedb" --course-extra stage_floor "$(dirname "$tone")/.model.tmp.zfo"
    mv "$(dirname "$tone")/.model.tmp.zfo" "$out"
    pieces_written=1
  fi
done
if [ -d "$data/COURSE/Selector" ]; then
  out="$data/COURSE/Selector/backdrop.zfo"
  if [ ! -f "$out" ] || [ "$mkscenedb" -nt "$out" ]; then
    "$mkscenedb" --course-extra stage_backdrop "$data/COURSE/Selector/.backdrop.tmp.zfo"
    mv "$data/COURSE/Selector/.backdrop.tmp.zfo" "$out"
    pieces_written=1
  fi
fi
# The first two cars' models (the reference car and the second, larger one), the developer
# tools' two cars (maker 3) and the light models all cars share.
cars_written=0
if [ ! -f "$data/CAR/ARV_KITE/body.zfo" ] || [ ! -f "$data/CAR/DRM_BIRCH/body.zfo" ] || [ ! -f "$data/CAR/CLD_SHALE/body.zfo" ] || [ ! -f "$data/CAR/SHOP_MODEL/TUNING/TUNE_BG.zfo" ] ||
   [ "$mkscenedb" -nt "$data/CAR/ARV_KITE/body.zfo" ]; then
  "$mkscenedb" --cars "$data/CAR" ARV_KITE BRN_HOUND DRM_ASH DRM_BIRCH ARV_LANCE BRN_OTTER BRN_WISP CLD_GALE CLD_FLINT CLD_QUILL CLD_SHALE
  cars_written=1
fi
# The number plate's and the inspection sticker's files of the car tree; the car archive is
# made again after them.
if [ ! -f "$data/CAR/MOT/mot_all_k.tga" ] || [ "$mkscenedb" -nt "$data/CAR/MOT/mot_all_k.tga" ]; then
  "$mkscenedb" --plates "$data/CAR"
  cars_written=1
fi
# The staff roll's pictures of the story ending.
roll="$data/VELOSTRA/Resource/K_ENDING/staffroll.zfo"
if [ ! -f "$roll" ] || [ "$mkscenedb" -nt "$roll" ]; then
  mkdir -p "$(dirname "$roll")"
  "$mkscenedb" --staffroll "$roll"
fi
# The car model's shared files; the colours and stickers are those of the car tables.
if [ ! -f "$data/CAR/BoringCube.zfo" ] || [ "$mkscenedb" -nt "$data/CAR/BoringCube.zfo" ]; then
  "$mkscenedb" --car-extras "$data/CAR" "Frost White=F0F0EC,Ember Red=B41418,Night Black=0C0C10" "VTW,KST"
  cars_written=1
fi
# The circuit's mini-map top view, the mini-map's icon sheet of the car data, and a course-select
# model for every course the course table names one for (the condition and rival selects show it).
extras="--navimap:COURSE/Ringwood/navi.zfo --navi-icon:CAR/NaviIcon.zfo"
for model in $(sed -n 's|^SelectModel = \./data/||p' "$data/COURSE/COURSE_DATA.ini" | tr -d '\r'); do
  case "$model" in
    COURSE/*/select.zfo) mkdir -p "$data/$(dirname "$model")" && extras="$extras --select:$model" ;;
  esac
done
for extra in $extras; do
  out="$data/${extra#*:}"
  [ -d "$(dirname "$out")" ] || continue
  if [ ! -f "$out" ] || [ "$mkscenedb" -nt "$out" ]; then
    "$mkscenedb" "${extra%%:*}" "$(dirname "$out")/.extra.tmp.zfo"
    mv "$(dirname "$out")/.extra.tmp.zfo" "$out"
    pieces_written=1
    cars_written=1
  fi
done
# The circuit's sky, reflection and mountain models and its diffuse map.
for extra in "--course-extra sky:sky" "--course-extra specular:specular" "--course-extra specular_sky:specular_sky" \
             "--course-extra mirrored:mirrored" "--course-extra mirrored_sky:mirrored_sky" \
             "--course-extra mountain:mountain" "--renderer diffuse:diffuse"; do
  out="$data/COURSE/Ringwood/${extra#*:}.zfo"
  [ -d "$(dirname "$out")" ] || continue
  if [ ! -f "$out" ] || [ "$mkscenedb" -nt "$out" ]; then
    # shellcheck disable=SC2086  # the option and its name are two words
    "$mkscenedb" ${extra%%:*} "$(dirname "$out")/.extra.tmp.zfo"
    mv "$(dirname "$out")/.extra.tmp.zfo" "$out"
    pieces_written=1
  fi
done
# The developer course viewer's test scene: the circuit's scenery, sky, reflection models and
# diffuse map for every time of day and weather (its shader configurations are mkgamedata's).
# The course archive holds it too, under the same path: with the archive mounted the course
# model reads the test scene's files from it.
viewer_written=0
for env in day_dry day_ran ngt_dry ngt_ran; do
  dir="$data/TEST/VIEWER/COURSE/$env"
  mkdir -p "$dir"
  for piece in "--course 0:course" "--course-extra sky:sky" "--course-extra specular:carRefCourse" \
               "--course-extra specular_sky:carRefCourseSky" "--course-extra mirrored:roadRefCourse" \
               "--course-extra mirrored_sky:roadRefCourseSky" "--renderer diffuse:diffuse"; do
    out="$dir/${piece#*:}.zfo"
    if [ ! -f "$out" ] || [ "$mkscenedb" -nt "$out" ]; then
      # shellcheck disable=SC2086  # the option and its argument are two words
      "$mkscenedb" ${piece%%:*} "$dir/.${piece#*:}.tmp.zfo"
      mv "$dir/.${piece#*:}.tmp.zfo" "$out"
      viewer_written=1
    fi
  done
done
for folder in CAR COURSE; do
  out="$data/$folder.xaf"
  if [ ! -f "$out" ] || [ "$mkxaf" -nt "$out" ] || [ "$data/GAME/RIVAL_DATA.ini" -nt "$out" ] ||
     { [ "$folder" = COURSE ] && { [ "$pieces_written" = 1 ] || [ "$viewer_written" = 1 ] ||
                                   [ "$data/TEST/VIEWER/COURSE/ngt_ran/default_shader_config.kbo" -nt "$out" ]; }; } ||
     { [ "$folder" = CAR ] && [ "$cars_written" = 1 ]; }; then
    trees=()
    [ "$folder" = COURSE ] && trees=(TEST/VIEWER/COURSE)
    "$mkxaf" "$data/$folder" "$data/.$folder.tmp.xaf" "${trees[@]}"
    mv "$data/.$folder.tmp.xaf" "$out"
  fi
done
if [ ! -f "$data/SOUND/kvz/se.kbo" ] || [ ! -f "$data/ADVERTISE/movie50_j.sfd" ] || [ "$mksound" -nt "$data/SOUND/kvz/se.kbo" ]; then
  "$mksound" "$data"
fi
# The card unit's stocker, once: the cards issued from it are the players' and are kept.
state=${VANTOR_CABINET_DIR:-cabinet-state}
case "$state" in /*) ;; *) state="$base/$state" ;; esac
if [ ! -d "$state/cardunit/stocker" ]; then
  mkdir -p "$state"
  "$viderozeruz" --dir "$state/cardunit" stock 20 >/dev/null
fi
# The operator record of a stand-alone cabinet, when none is there yet: a desktop starts
# without the store network; a record there is the operator's and is kept.
mkdir -p "$state"
"$mkcabinet" "$state" >/dev/null
# The sample player cards; the ones there already are kept.
mkdir -p "$state/cardunit/cards"
"$mkcards" "$state/cardunit/cards" >/dev/null
# The game servers' key file, once: its keys are the cabinet's and are kept.
if [ ! -f "$state/gameserver.keys" ]; then
  mkdir -p "$state"
  "$mkgamekeys" "$state/gameserver.keys"
fi
# The lit square's spin animations.
mkanimation=$(writer mkanimation)
if [ ! -f "$data/TEST/quad_lit_spin.plu" ] || [ ! -f "$data/TEST/quad_lit_spin_full.plu" ] ||
   [ ! -f "$data/TEST/RIVAL_SCENE_Rookie.plu" ] ||
   [ "$mkanimation" -nt "$data/TEST/quad_lit_spin.plu" ]; then
  "$mkanimation" "$data"
fi
# The driver characters, then their archive.
mkcharacter=$(writer mkcharacter)
if [ ! -f "$data/CHARACTER/CHARACTER_DATA.ini" ] || [ "$mkcharacter" -nt "$data/CHARACTER/CHARACTER_DATA.ini" ] ||
   [ ! -f "$data/CHARACTER.xaf" ] || [ "$mkxaf" -nt "$data/CHARACTER.xaf" ]; then
  "$mkcharacter" "$data"
  "$mkxaf" "$data/CHARACTER" "$data/.CHARACTER.tmp.xaf"
  mv "$data/.CHARACTER.tmp.xaf" "$data/CHARACTER.xaf"
fi
# The cut scenes, then their archive.
mkdemo=$(writer mkdemo)
if [ ! -f "$data/DEMO/DEMO_DATA.ini" ] || [ "$mkdemo" -nt "$data/DEMO/DEMO_DATA.ini" ] ||
   [ ! -f "$data/DEMO/DEMO.xaf" ] || [ "$mkxaf" -nt "$data/DEMO/DEMO.xaf" ]; then
  rm -rf "$data/.DEMO.tmp"
  "$mkdemo" "$data" "$data/.DEMO.tmp"
  # The archive's top folder is SCENE_FINISH: the packs are read as "DEMO:SCENE_FINISH/<pack>/...".
  "$mkxaf" "$data/.DEMO.tmp/SCENE_FINISH" "$data/DEMO/.DEMO.tmp.xaf"
  mv "$data/DEMO/.DEMO.tmp.xaf" "$data/DEMO/DEMO.xaf"
  rm -rf "$data/.DEMO.tmp"
fi
# The demo clips: clip list, scripts and their clips.
mkadvertise=$(writer mkadvertise)
if [ ! -f "$data/ADVERTISE/CLIP_LIST.ini" ] || [ "$mkadvertise" -nt "$data/ADVERTISE/CLIP_LIST.ini" ]; then
  "$mkadvertise" "$data"
fi
# The 2D kit's demo screen.
mkvelostra=$(writer mkvelostra)
if [ ! -f "$data/TEST/VELOSTRA/kit_demo.velx" ] || [ ! -f "$data/TEST/VELOSTRA/kit_demo.velq" ] ||
   [ ! -f "$data/TEST/VELOSTRA/velm_kit_particles.velx" ] || [ ! -f "$data/TEST/VELOSTRA/velm_kit_particles.velq" ] ||
   [ ! -f "$data/TEST/VELOSTRA/velm_draw_basic.velx" ] || [ ! -f "$data/TEST/VELOSTRA/velm_draw_basic.velq" ] ||
   [ ! -f "$data/TEST/VELOSTRA/velm_kit_effects.velx" ] || [ ! -f "$data/TEST/VELOSTRA/velm_kit_effects.velq" ] ||
   [ ! -f "$data/TEST/VELOSTRA/velm_motion.velx" ] || [ ! -f "$data/TEST/VELOSTRA/velm_motion.velq" ] ||
   [ ! -f "$data/TEST/VELOSTRA/velm_material.velx" ] || [ ! -f "$data/TEST/VELOSTRA/velm_material.velq" ] ||
   [ ! -f "$data/TEST/VELOSTRA/velm_draw_text.velx" ] || [ ! -f "$data/TEST/VELOSTRA/velm_draw_text.velq" ] ||
   [ ! -f "$data/VELOSTRA/INI/Common_global_fade_m.velq" ] ||
   [ ! -f "$data/TEST/VELOSTRA/velm_draw_layer.velx" ] || [ ! -f "$data/TEST/VELOSTRA/velm_draw_layer.velq" ] ||
   [ ! -f "$data/TEST/VELOSTRA/velm_particles.velx" ] || [ ! -f "$data/TEST/VELOSTRA/velm_particles.velq" ] ||
   [ "$mkvelostra" -nt "$data/TEST/VELOSTRA/kit_demo.velx" ] ||
   [ -n "$(find "$data/TEAMSTICKER" -name 'rival_*.txt' -newer "$data/TEST/VELOSTRA/kit_demo.velx" 2>/dev/null)" ]; then
  # The story start presentations draw the rival teams' stickers from TEAMSTICKER/rival_*.txt
  # and the sticker fonts: they are written again when a description is newer.
  "$mkvelostra" "$data"
fi
# The race effects' textures and models.
if [ ! -f "$data/EFFECT/Particle.zfo" ] || [ ! -f "$data/TEST/SoftEffect/Tx_eff_road_slipmark_m.zfo" ] ||
   [ ! -f "$data/EFFECT/RAC000_notice_time_extended_m.zfo" ] ||
   [ "$mkscenedb" -nt "$data/EFFECT/Particle.zfo" ]; then
  "$mkscenedb" --effects "$data"
fi
# The 2D layer's screens as an archive too; mkvelostra rewrites them all, so the archive follows
# the init resource's time.
if [ ! -f "$data/VELOSTRA.xaf" ] || [ "$mkxaf" -nt "$data/VELOSTRA.xaf" ] ||
   [ "$data/VELOSTRA/INI/init_velostra_okd.velq" -nt "$data/VELOSTRA.xaf" ]; then
  "$mkxaf" "$data/VELOSTRA" "$data/.VELOSTRA.tmp.xaf"
  mv "$data/.VELOSTRA.tmp.xaf" "$data/VELOSTRA.xaf"
fi
# The 2D layer's outline fonts: IPA Gothic proportional and fixed for the Japanese slots, a
# simplified Chinese face for the Chinese one (links to the installed fonts).
mkdir -p "$data/FONT/FiT_FONT"
ln -sfn /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf "$data/FONT/FiT_FONT/ipagp.ttf"
ln -sfn /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf "$data/FONT/FiT_FONT/ipag.ttf"
ln -sfn /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf "$data/FONT/DroidSansFallbackFull.ttf"
# The data tree's list, last: every file's and archive member's size and CRC (mkmanifest).
"$mkmanifest" "$data" "$data/.MANIFEST.start"
rm -f "$data/.MANIFEST.start"
