/*
 * Shows one suit as a labelled picture beside a toggle and passes the toggle's state through; a
 * missing toggle reads as off.
 */
#include "editor/target_cell.h"

#include "catalogue/global_configure.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

void TargetCell::SetType(VeduzevOrovo::MahJongType type) {
  mahJongType = type;
  // With no GlobalConfigure instance the face stays null, and the cell is emptied as for a suit
  // the table lacks.
  const VeduzevOrovo::BaseMahjongData* face =
      GlobalConfigure::instance ? GlobalConfigure::instance->GetMahjongData(type) : nullptr;
  if (TextName) TextName->text = face ? VeduzevOrovo::MahJongTypeName(type) : std::string();
  if (spriteRenderer) {
    spriteRenderer->sprite = face ? engine::Sprite::LoadResource(face->SpritePath) : nullptr;
    // Without a picture the image would fill its rectangle with its colour.
    spriteRenderer->GetNode().SetActive(spriteRenderer->sprite != nullptr);
  }
}

bool TargetCell::IsOn() const { return toggle && toggle->IsOn(); }

void TargetCell::SetOn(bool on) {
  if (toggle) toggle->SetIsOn(on);
}
