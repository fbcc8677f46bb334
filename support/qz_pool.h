#pragma once
// A scene component that makes InitCount switched-off copies of a template under TargetRoot on its
// first frame and keeps their components T.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/node.h"
#include "engine/node_template.h"

template <class T>
class QZPool : public engine::Component {
 public:
  std::string UnitID;
  engine::NodeTemplate TemplateNode;
  int32_t InitCount = 0;
  engine::Node* TargetRoot = nullptr;
  bool RecycleBack = false;
  std::vector<T*> ListObject;

  void Start() override { Init(); }

  void Init() {
    engine::Node* root = TargetRoot ? TargetRoot : &GetNode();
    if (!TemplateNode) return;
    for (int i = 0; i < InitCount; ++i) {
      std::unique_ptr<engine::Node> copy = TemplateNode(root->GetScene());
      if (!copy) return;
      copy->SetActive(false);
      engine::Node* node = root->AddChild(std::move(copy));
      if (T* t = node->GetComponent<T>()) ListObject.push_back(t);
    }
  }
};
