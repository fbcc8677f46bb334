#pragma once
// Records the posts of chosen names on the static centre and, when there is one, the scene centre,
// in the order they arrive ("static Key_UpdateCoin", "scene Key_UpdateCoin", ...).
#include <functional>
#include <string>
#include <vector>

#include "flow/gv_notification_delegate_center.h"
#include "flow/hashtable.h"
#include "flow/notification_delegate_center.h"

class NoticeRecorder {
 public:
  explicit NoticeRecorder(std::vector<std::string> names, DAdodaDuda::NotificationDelegateCenter* scene = nullptr)
      : names_(std::move(names)), scene_(scene) {
    for (const std::string& n : names_) {
      Vornik::GVNotificationDelegateCenter::addEventListener(n, StaticListener());
      if (scene_) scene_->addEventListener(n, SceneListener());
    }
  }
  ~NoticeRecorder() {
    for (const std::string& n : names_) {
      Vornik::GVNotificationDelegateCenter::removeEventListener(n, StaticListener());
      if (scene_) scene_->removeEventListener(n, SceneListener());
    }
  }
  NoticeRecorder(const NoticeRecorder&) = delete;
  NoticeRecorder& operator=(const NoticeRecorder&) = delete;

  std::vector<std::string> posts;
  // Called with every static post (after it is recorded).
  std::function<void(const Vornik::Notification&)> onStatic;

 private:
  Vornik::GVOnNotificationDelegate StaticListener() {
    return Vornik::GVOnNotificationDelegate(this, "static", [this](const Vornik::Notification& n) {
      posts.push_back("static " + n.name);
      if (onStatic) onStatic(n);
    });
  }
  DAdodaDuda::OnNotificationDelegate SceneListener() {
    return DAdodaDuda::OnNotificationDelegate(
        this, "scene", [this](const DAdodaDuda::Notification& n) { posts.push_back("scene " + n.name); });
  }
  std::vector<std::string> names_;
  DAdodaDuda::NotificationDelegateCenter* scene_;
};
