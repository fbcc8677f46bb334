#!/bin/sh
# Regenerates the fonts in data/fonts/ from the system's font packages
# (fonts-noto-cjk, fonts-dejavu-core) with fonttools' pyftsubset.
#
# NotoSansCJKTC-Subset.otf: face 3 (Traditional Chinese) of the Noto Sans CJK collection, cut down to
# the characters the game draws: tile faces, flower and season names, the editor's labels, digits and
# basic Latin. Add characters to CJK_TEXT below when a new text needs them, then re-run this script.
# DejaVuSans.ttf is copied whole (Latin text).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../data/fonts"
noto=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

CJK_TEXT='一二三四五六七八九十萬万東东南西北中發发白紅红風风梅蘭兰菊竹春夏秋冬花季條条筒餅饼索'
# Editor and interface labels.
CJK_TEXT="$CJK_TEXT"'当前操作方式删除模式粘贴无保存成功打开失败开始暂停继续重新选择关卡设置音乐效果商店提示炸弹洗牌金币星级时间麻将子数量不是偶可消元素对没有找到得焦点去插页广告准备好还够'
CJK_TEXT="$CJK_TEXT"'：，。！？（）、·…'

for tool in pyftsubset; do
  command -v "$tool" >/dev/null || { echo "$tool not found (pip install fonttools)" >&2; exit 1; }
done

mkdir -p "$out"
pyftsubset "$noto" --font-number=3 \
  --text="$CJK_TEXT" \
  --unicodes='U+0020-007E' \
  --layout-features='*' --no-hinting --name-IDs='*' --name-languages='*' \
  --output-file="$out/NotoSansCJKTC-Subset.otf"
cp "$dejavu" "$out/DejaVuSans.ttf"

# Licences travel with the fonts.
cp /usr/share/doc/fonts-noto-cjk/copyright "$out/NotoSansCJK-LICENSE.txt"
cp /usr/share/doc/fonts-dejavu-core/copyright "$out/DejaVuSans-LICENSE.txt"
echo "fonts written to $out"
