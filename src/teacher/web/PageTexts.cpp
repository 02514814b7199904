// SPDX-License-Identifier: GPL-3.0-or-later
#include "teacher/web/PageTexts.h"

#include "text/InterfaceLanguage.h"
#include "text/Translate.h"

namespace tevrix {

const std::vector<const char*>& PageTextSources() {
    static const std::vector<const char*> texts = {
        N_("Класс сейчас"),
        N_("Результаты теста"),
        N_("Язык"),
        N_("Выйти"),
        N_("Ученик"),
        N_("Группа"),
        N_("Компьютер"),
        N_("Тест"),
        N_("Задание"),
        N_("Верно"),
        N_("Неверно"),
        N_("Баллы"),
        N_("Прошло"),
        N_("Осталось"),
        N_("Состояние"),
        N_("идёт"),
        N_("закончен"),
        N_("остановлен"),
        N_("время вышло"),
        N_("прерван"),
        N_("нет связи"),
        N_("Нет связи дольше, с"),
        N_("Сегодня ещё никто не начинал тест."),
        N_("%d из %d"),
        N_("С"),
        N_("По"),
        N_("Все группы"),
        N_("Показать"),
        N_("Оценка"),
        N_("Результат, %"),
        N_("Начало"),
        N_("Распределение оценок"),
        N_("Учеников"),
        N_("Анализ заданий"),
        N_("Спрошено"),
        N_("Частично"),
        N_("Не знаю"),
        N_("Пропущено"),
        N_("С подсказкой"),
        N_("Средний балл"),
        N_("Среднее время, с"),
        N_("Выбор вариантов"),
        N_("Вариант %d"),
        N_("Скачать XLSX"),
        N_("Скачать CSV"),
        N_("Нет прогонов этого теста за эти дни."),
        N_("Нет тестов с результатами."),
        N_("Файла теста нет на сервере: частично верные ответы и выбор вариантов не посчитаны."),
        N_("Связь с сервером потеряна, подключаюсь снова..."),
        N_("Сортировать по столбцу"),
    };
    return texts;
}

QJsonObject PageTexts(const std::string& language) {
    const std::string previous = CurrentLanguage();
    UseLanguage(language);
    QJsonObject texts;
    for (const char* source : PageTextSources())
        texts.insert(QString::fromUtf8(source), QString::fromStdString(TranslateText(source)));
    UseLanguage(previous);
    return texts;
}

} // namespace tevrix
