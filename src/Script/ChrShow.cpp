#include "ChrShow.h"

using namespace engine;

void ChrShow::Describe(Schema<ChrShow>& s) {
    s.Field("image", &ChrShow::image);
    s.Field("delay", &ChrShow::delay);
    s.Op("ActivateImagesOneByOne", &ChrShow::ActivateImagesOneByOne);
}

void ChrShow::OnEnable() {
    StartCoroutine(ActivateImagesOneByOne());
}

Routine ChrShow::ActivateImagesOneByOne() {
    // The run keeps the list it started with, whatever the field is given meanwhile.
    const Array<Ref<GameObject>> images = image;
    for (int i = 0; i < images.Length(); ++i) {
        images[i]->SetActive(true);
        co_await WaitForSeconds(delay);
    }
}
